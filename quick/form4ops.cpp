// The Quick window's commands: the numbered menu, the three operations and
// the drop.

#include "quick/form4.h"

#include "engine/errmsg.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "platform/gui/desktop.h"
#include "platform/names.h"
#include "quick/droppedpaths.h"
#include "quick/quickdelete.h"
#include "quick/quickhost.h"
#include "quick/quickrename.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTimeEdit>

namespace tavil::quick {

namespace {

const QString kMenuTitle = QStringLiteral(u"Quick Form メニュー");
const QString kCancelled = QStringLiteral(u"キャンセルされました。");
const QString kNoFolder = QStringLiteral(u"パスが見つかりません。\r\nフォルダではなくファイルをドロップして下さい。");

} // namespace

// Beeps and does nothing when the collection is empty. Otherwise it asks for a number under a
// prompt built for the current mode, and menuAction maps the answer by that mode: "2" replaces
// names in files mode but opens the main window in folders or delete mode. A cancelled box, or any
// answer that maps to no action, shows the cancelled message.
void Form4::expFileName()
{
    if (List1.isEmpty()) {
        m_services.desktop.beep();
        return;
    }
    const QuickMode current = mode();
    const QString answer = m_services.dialogs.inputBox(menuPrompt(current), kMenuTitle, QString());
    switch (menuAction(current, answer)) {
    case MenuAction::ChangeExtension:
        mnuChangeExp_Click();
        break;
    case MenuAction::Replace:
        mnuChangeReplace_Click();
        break;
    case MenuAction::Delete:
        mnuFileDel_Click();
        break;
    case MenuAction::OpenMain:
        mnuChangeBack_Click();
        break;
    case MenuAction::None:
        m_services.dialogs.msgBox(kCancelled, kMenuTitle, platform::MsgStyle::Critical);
        break;
    }
}

void Form4::mnuChangeExp_Click()
{
    QuickTools t = tools();
    changeExtension(t, List1);
}

void Form4::mnuChangeReplace_Click()
{
    QuickTools t = tools();
    replaceInNames(t, List1, mFilesMode);
}

void Form4::mnuFileDel_Click()
{
    // The params are read before the hidden listing takes the pattern, so File1 follows the same
    // pattern that deleteByConditions lists with.
    const DeleteParams params = deleteParams();
    File1.setPattern(params.pattern);
    QuickTools t = tools();
    deleteByConditions(t, params);
}

// Gathers everything the deletion needs from the widgets' current state, so it has to be called at
// the moment of the command.
DeleteParams Form4::deleteParams() const
{
    DeleteParams p;
    p.collection = List1;
    p.folder = File1.path();
    p.pattern = patternOfBox(Combo1->currentText());
    p.recycle = Check1->isChecked();
    const int tab = TabStrip1->currentIndex();
    // Tab 1 is attributes and tab 2 is date; any other index, including -1 when no tab is current,
    // falls back to the name condition.
    p.condition = tab == 1 ? DeleteCondition::Attributes : tab == 2 ? DeleteCondition::Date : DeleteCondition::Name;
    for (int i = 0; i < kAttributeCount; ++i) {
        p.tested[i] = Check2[i]->isChecked();
        p.wanted[i] = Check3[i]->isChecked();
    }
    // The second button of the pair is OR; when it is unchecked, all tested attributes must match.
    p.anyAttribute = Option6[1]->isChecked();
    const QTime time = DTPicker2->time();
    // For last access only the date counts, so the time is midnight. Otherwise sub-second parts
    // are dropped: 10:20:30.500 becomes 10:20:30.
    p.moment = QDateTime(DTPicker1->date(),
                         Option3->isChecked() ? QTime(0, 0) : QTime(time.hour(), time.minute(), time.second()));
    // When neither creation nor last access is checked, the last write time is used.
    p.stamp = Option1->isChecked() ? DateStamp::Creation
            : Option3->isChecked() ? DateStamp::LastAccess
                                   : DateStamp::LastWrite;
    // Newer is chosen only by Option4; any other state of the pair means older.
    p.newer = Option4->isChecked();
    return p;
}

void Form4::handleDrop(const QMimeData* data)
{
    takeDrop(droppedPaths(data));
}

void Form4::takeDrop(const QStringList& paths)
{
    // In the delete mode every drop replaces the collection, and its first
    // path names the folder the listing shows.
    if (mode() == QuickMode::Delete) {
        // This runs even for an empty drop, so the error is shown and the collection is still
        // cleared. If the folder check fails, File1 keeps its old folder while the collection is
        // replaced.
        dropPath(paths);
        List1.clear();
        List2.clear();
    }
    if (paths.isEmpty())
        return;
    // List2 keeps only the latest drop; addToCollection merges it into List1.
    List2 = paths;
    addToCollection(List1, List2);
}

void Form4::dropPath(const QStringList& paths)
{
    if (paths.isEmpty()) {
        engine::showGenericError(m_services.dialogs, static_cast<int>(platform::Err::PropertyNotFound));
        return;
    }
    // folderOf keeps the trailing slash, so "/a/b.txt" gives "/a/".
    const QString folder = folderOf(paths.first());
    // "/." finds the folder itself even where a link leads to it.
    if (!m_services.fs.stat(platform::withTrailingSeparator(folder) + u'.').isDir) {
        m_services.dialogs.msgBox(kNoFolder, QStringLiteral("Tavil"), platform::MsgStyle::Critical);
        return;
    }
    // The listing's folder changes only after the path is confirmed to be a directory.
    File1.setPath(folder);
}

} // namespace tavil::quick
