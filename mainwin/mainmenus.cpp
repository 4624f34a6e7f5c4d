// The Settings and Help menus of the main window and the folder popup on
// Dir1 with the folder shortcuts.

#include "mainwin/mainmenus.h"

#include "engine/errmsg.h"
#include "mainwin/filebrowser.h"
#include "mainwin/form3.h"
#include "mainwin/form5.h"
#include "mainwin/frmoptions.h"
#include "mainwin/helpmanual.h"
#include "mainwin/homepage.h"
#include "mainwin/selectedlists.h"
#include "mainwin/statusarea.h"
#include "mainwin/tabpages.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "platform/gui/desktop.h"
#include "platform/gui/services.h"
#include "platform/names.h"
#include "platform/settingsstore.h"
#include "platform/volumes.h"
#include "support/settingsschema.h"
#include "support/storedlists.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QWhatsThis>

#include <cerrno>

namespace tavil::mainwin {

namespace S = support::settings;
using platform::Err;

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

QAction* addEntry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(latin(name));
    return action;
}

QAction* addCheckEntry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = addEntry(menu, name, caption);
    action->setCheckable(true);
    return action;
}

QMenu* addSubmenu(QMenu* menu, const char* name, const QString& caption)
{
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(latin(name));
    sub->menuAction()->setObjectName(latin(name));
    return sub;
}

// A folder as a menu caption: as the user is shown a name, and an "&" in it
// is a letter, not the mark of a shortcut key.
QString folderCaption(const QString& folder)
{
    QString caption = platform::visibleName(folder);
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

const QString kNewFolderTitle = QStringLiteral("ﾌｫﾙﾀﾞの新規作成");
const QString kNewFolderDefault = QStringLiteral("新しいフォルダ");
const QString kNewFolderPrompt = QStringLiteral("新しく作成するフォルダの名前を入力してください。");
const QString kNewFolderInvalid = QStringLiteral("フォルダ名には次の文字は使えません。\r\n"
                                                 "        \\ / : , ; * ? \" < > |");
const QString kManualMissing = QStringLiteral("ヘルプファイルが見つかりません。");
const QString kNoBrowser = QStringLiteral("ブラウザを起動できませんでした。\r\n"
                                          "次のページをブラウザで開いて下さい。\r\n");

// Nothing opened the page: it is named, so the user can open it by hand.
void tellNoBrowser(platform::Dialogs& dialogs, const QUrl& page)
{
    const QString where = page.isLocalFile() ? platform::visibleName(page.toLocalFile()) : page.toString();
    dialogs.msgBox(kNoBrowser + where, QString(), platform::MsgStyle::Critical);
}

void tellNotShown(platform::Dialogs& dialogs, HelpManual::Shown shown, const QUrl& page)
{
    switch (shown) {
    case HelpManual::Shown::Yes:
        return;
    case HelpManual::Shown::Missing:
        dialogs.msgBox(kManualMissing, QString(), platform::MsgStyle::Critical);
        return;
    case HelpManual::Shown::NoBrowser:
        tellNoBrowser(dialogs, page);
        return;
    }
}

} // namespace

// What the options dialog's OK changes in the main window.
class MenuOptions final : public OptionsHost {
public:
    explicit MenuOptions(MainMenus& menus) : m_menus(menus) {}

    // The display chosen shows at the next run or list operation; shown now,
    // it would lie over status panel 2 and hide its text until then.
    void applyProgressChoice() override { m_menus.m_pieces.status.chooseProgress(); }
    void applyShowHidden(bool show) override
    {
        m_menus.m_pieces.browser.setShowHidden(show);
        m_menus.mnuSetVisHidden->setChecked(show);
    }
    void applyShowSystem(bool show) override
    {
        m_menus.m_pieces.browser.setShowSystem(show);
        m_menus.mnuSetVisSystem->setChecked(show);
    }
    void applySorted(bool sorted) override
    {
        // The swap saves the choice; a choice of the list already in use
        // leaves its entries as they are.
        m_menus.m_pieces.lists.swapLists(sorted);
        m_menus.mnuSetSort->setChecked(sorted);
    }
    void applyOptionFlags(const S::OptionFlags& flags) override { m_menus.m_hooks.setOptions(flags); }

private:
    MainMenus& m_menus;
};

MainMenus::MainMenus(QMainWindow* window, Services& services, Pieces pieces, Hooks hooks)
    : m_window(window), m_services(services), m_pieces(pieces), m_hooks(std::move(hooks))
{
    build();
    wire();
}

void MainMenus::build()
{
    // After the File menu.
    mnuSet = new QMenu(QStringLiteral("設定(S)"), m_window);
    mnuSet->setObjectName(QStringLiteral("mnuSet"));
    m_window->menuBar()->addMenu(mnuSet);
    mnuSetMove = addEntry(mnuSet, "mnuSetMove", QStringLiteral("動作設定(&S)..."));
    mnuSet->addSeparator();
    mnuSetVis = addSubmenu(mnuSet, "mnuSetVis", QStringLiteral("ﾌｧｲﾙの表示(&F)"));
    mnuSetVisHidden = addCheckEntry(mnuSetVis, "mnuSetVisHidden", QStringLiteral("隠しﾌｧｲﾙ(&H)"));
    mnuSetVisSystem = addCheckEntry(mnuSetVis, "mnuSetVisSystem", QStringLiteral("ｼｽﾃﾑﾌｧｲﾙ(&S)"));
    mnuSetSort = addCheckEntry(mnuSet, "mnuSetSort", QStringLiteral("ﾌｧｲﾙのｿｰﾄ(&S)"));
    mnuSet->addSeparator();
    mnuSetPat = addEntry(mnuSet, "mnuSetPat", QStringLiteral("ﾌｧｲﾙﾊﾟﾀｰﾝ編集(&P)..."));
    mnuSetShort = addEntry(mnuSet, "mnuSetShort", QStringLiteral("ｼｮｰﾄｶｯﾄ編集(&S)..."));
    mnuSetKaku = addEntry(mnuSet, "mnuSetKaku", QStringLiteral("拡張子編集(&E)..."));
    mnuSetDiv = addEntry(mnuSet, "mnuSetDiv", QStringLiteral("区切り文字編集(&D)..."));

    mnuHelp = m_window->menuBar()->addMenu(QStringLiteral(u"ﾍﾙﾌﾟ(&H)"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpHelp = addEntry(mnuHelp, "mnuHelpHelp", QStringLiteral("Tavil ﾍﾙﾌﾟ(&F)"));
    mnuHelpSerch = addEntry(mnuHelp, "mnuHelpSerch", QStringLiteral("ﾄﾋﾟｯｸの検索(&S)..."));
    mnuHelpWhats = addEntry(mnuHelp, "mnuHelpWhats", QStringLiteral("What's This(&H)"));
    mnuHelp->addSeparator();
    mnuHelpWebsite = addEntry(mnuHelp, "mnuHelpWebsite", QStringLiteral("WebSite(&W)"));
    mnuHelp->addSeparator();
    mnuHelpVer = addEntry(mnuHelp, "mnuHelpVer", QStringLiteral(u"ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    // The folder popup: never in the menu bar, shown at the mouse over Dir1.
    mnuPopup2 = new QMenu(m_window);
    mnuPopup2->setObjectName(QStringLiteral("mnuPopup2"));
    mnuPopup2Reg = addEntry(mnuPopup2, "mnuPopup2Reg", QStringLiteral("ｼｮｰﾄｶｯﾄに登録(&R)"));
    mnuPopup2Create = addSubmenu(mnuPopup2, "mnuPopup2Create", QStringLiteral("新規作成(&N)"));
    mnuPopup2MKDir = addEntry(mnuPopup2Create, "mnuPopup2MKDir", QStringLiteral("フォルダ(&F)"));
    mnuPopup2MKNumDir = addEntry(mnuPopup2Create, "mnuPopup2MKNumDir", QStringLiteral("連番付きフォルダ(&D)..."));
    mnuPopup2Bar1 = mnuPopup2->addSeparator();
    mnuPopup2Bar1->setObjectName(QStringLiteral("mnuPopup2Bar1"));
    for (std::size_t i = 0; i < mnuPopup2Short.size(); ++i) {
        QAction* entry = mnuPopup2->addAction(QString());
        entry->setObjectName(QStringLiteral("mnuPopup2Short(%1)").arg(i));
        entry->setVisible(false);
        mnuPopup2Short[i] = entry;
    }
}

void MainMenus::wire()
{
    connect(mnuSetMove, &QAction::triggered, this, &MainMenus::mnuSetMove_Click);
    connect(mnuSetVisHidden, &QAction::triggered, this, &MainMenus::mnuSetVisHidden_Click);
    connect(mnuSetVisSystem, &QAction::triggered, this, &MainMenus::mnuSetVisSystem_Click);
    connect(mnuSetSort, &QAction::triggered, this, &MainMenus::mnuSetSort_Click);
    connect(mnuSetPat, &QAction::triggered, this, [this] { openListEditor(int(Form3::Mode::Patterns)); });
    connect(mnuSetShort, &QAction::triggered, this, [this] { openListEditor(int(Form3::Mode::Shortcuts)); });
    connect(mnuSetKaku, &QAction::triggered, this, [this] { openListEditor(int(Form3::Mode::Extensions)); });
    connect(mnuSetDiv, &QAction::triggered, this, [this] { openListEditor(int(Form3::Mode::Separators)); });
    connect(mnuHelpHelp, &QAction::triggered, this, &MainMenus::mnuHelpHelp_Click);
    connect(mnuHelpSerch, &QAction::triggered, this, &MainMenus::mnuHelpSerch_Click);
    connect(mnuHelpWhats, &QAction::triggered, this, &MainMenus::mnuHelpWhats_Click);
    connect(mnuHelpWebsite, &QAction::triggered, this, &MainMenus::mnuHelpWebsite_Click);
    connect(mnuHelpVer, &QAction::triggered, this, &MainMenus::aboutRequested);
    connect(mnuPopup2Reg, &QAction::triggered, this, &MainMenus::mnuPopup2Reg_Click);
    connect(mnuPopup2MKDir, &QAction::triggered, this, &MainMenus::mnuPopup2MKDir_Click);
    connect(mnuPopup2MKNumDir, &QAction::triggered, this, &MainMenus::mnuPopup2MKNumDir_Click);
    for (std::size_t i = 0; i < mnuPopup2Short.size(); ++i)
        connect(mnuPopup2Short[i], &QAction::triggered, this, [this, i] { mnuPopup2Short_Click(int(i)); });
    connect(&m_pieces.browser, &FileBrowser::folderPopupRequested, this, &MainMenus::showFolderPopup);
}

void MainMenus::loadSettings()
{
    // An empty count is written as "0"; a count that is not a number lists
    // none, one past ten lists the first ten.
    const QString section = latin(S::Dir::Section);
    if (m_services.store.read(section, latin(S::kCountKey), 1).isEmpty())
        m_services.store.write(section, latin(S::kCountKey), QStringLiteral("0"));
    showShortcuts(support::Module1::ReadStoredList(m_services.store, section, latin(S::Dir::Prefix),
                                                   support::Module1::kDirCapacity));
    mnuSetVisHidden->setChecked(m_pieces.browser.showHidden());
    mnuSetVisSystem->setChecked(m_pieces.browser.showSystem());
    mnuSetSort->setChecked(m_pieces.lists.sorted());
}

void MainMenus::setRunLocked(bool locked)
{
    mnuSet->menuAction()->setEnabled(!locked);
}

void MainMenus::showShortcuts(const QStringList& folders)
{
    for (std::size_t i = 0; i < mnuPopup2Short.size(); ++i) {
        QAction* entry = mnuPopup2Short[i];
        const QString folder = folders.value(qsizetype(i));
        entry->setData(folder);
        entry->setText(folderCaption(folder));
        entry->setVisible(!folder.isEmpty());
    }
}

void MainMenus::showFolderPopup(const QPoint& globalPos)
{
    if (m_hooks.execPopup)
        m_hooks.execPopup(mnuPopup2, globalPos);
}

// ---- Settings ---------------------------------------------------------------

void MainMenus::mnuSetMove_Click()
{
    MenuOptions host(*this);
    frmOptions dialog(m_services, host, m_window);
    m_hooks.execModal(dialog);
}

void MainMenus::mnuSetVisHidden_Click()
{
    // The entry has already toggled its own mark.
    const bool show = mnuSetVisHidden->isChecked();
    m_services.store.write(latin(S::ActionSetting::Section), latin(S::ActionSetting::Hidden), S::boolToText(show));
    m_pieces.browser.setShowHidden(show);
}

void MainMenus::mnuSetVisSystem_Click()
{
    const bool show = mnuSetVisSystem->isChecked();
    m_services.store.write(latin(S::ActionSetting::Section), latin(S::ActionSetting::System), S::boolToText(show));
    m_pieces.browser.setShowSystem(show);
}

void MainMenus::mnuSetSort_Click()
{
    // Sorted when the mark was off, unsorted when it was on.
    const bool sorted = !m_pieces.lists.sorted();
    m_pieces.lists.swapLists(sorted);
    mnuSetSort->setChecked(sorted);
}

void MainMenus::openListEditor(int mode)
{
    const auto editorMode = static_cast<Form3::Mode>(mode);
    QStringList edited;
    {
        Form3 editor(m_services.store, editorMode, m_window);
        if (m_hooks.execModal(editor) != QDialog::Accepted)
            return;
        edited = editor.entries();
    }
    switch (editorMode) {
    case Form3::Mode::Patterns:
        // "*.*" first and in force, then the edited patterns.
        (void)m_pieces.browser.loadPatterns();
        break;
    case Form3::Mode::Shortcuts:
        showShortcuts(edited);
        break;
    case Form3::Mode::Extensions:
        // Both extension boxes offer the edited list and hold no text; the
        // import tab's box keeps its list until the next start.
        for (QComboBox* box : {m_pieces.tabs.Text5, m_pieces.tabs.Text8}) {
            box->clear();
            box->addItems(edited);
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        break;
    case Form3::Mode::Separators:
        m_pieces.tabs.setSeparators(edited);
        break;
    }
    emit storedListEdited();
}

// ---- Help -------------------------------------------------------------------

void MainMenus::mnuHelpHelp_Click()
{
    tellNotShown(m_services.dialogs, HelpManual(m_services.desktop).showContents(), HelpManual::contentsUrl());
}

void MainMenus::mnuHelpSerch_Click()
{
    tellNotShown(m_services.dialogs, HelpManual(m_services.desktop).showIndex(), HelpManual::indexUrl());
}

void MainMenus::mnuHelpWhats_Click()
{
    QWhatsThis::enterWhatsThisMode();
}

void MainMenus::mnuHelpWebsite_Click()
{
    if (!m_services.desktop.openUrl(QUrl(kWebAddress)))
        tellNoBrowser(m_services.dialogs, QUrl(kWebAddress));
}

// ---- The folder popup -------------------------------------------------------

void MainMenus::mnuPopup2Reg_Click()
{
    const QString folder = m_pieces.browser.path();
    if (folder.isEmpty())
        return;
    support::Module1::AddDirHistory(m_services.store, folder, [this](int index, const QString& path) {
        if (index < 0 || std::size_t(index) >= mnuPopup2Short.size())
            return;
        QAction* entry = mnuPopup2Short[std::size_t(index)];
        entry->setData(path);
        entry->setText(folderCaption(path));
        entry->setVisible(!path.isEmpty());
    });
}

void MainMenus::mnuPopup2MKDir_Click()
{
    const QString parent = m_pieces.browser.path();
    if (parent.isEmpty())
        return;
    platform::Dialogs& dialogs = m_services.dialogs;
    QString answer = dialogs.inputBox(kNewFolderPrompt, kNewFolderTitle, kNewFolderDefault);
    // Asked again while the name is in use or can't be a folder's name, until
    // an empty answer (or Cancel).
    while (!answer.isEmpty()) {
        QString prompt;
        // One name of the open folder only: never a path ("a/b", ".."), never
        // a name that is no name at all (".", blanks, control characters).
        if (platform::checkNewName(answer) != platform::NameVerdict::Ok) {
            prompt = kNewFolderInvalid;
        } else {
            // The folder list shows the new folder at once.
            platform::FsStatus made;
            m_pieces.browser.changeOpenFolder([&] {
                made = m_services.fs.makeDir(platform::joinPath(parent, answer));
                return made.ok();
            });
            if (made.ok())
                return;
            if (made.sysErrno == ENAMETOOLONG) {
                // A shorter name may well do: asked again, as for a name in use.
                prompt = QStringLiteral("フォルダ「") + platform::visibleName(answer)
                         + QStringLiteral("」を作成できませんでした。\r\nフォルダ名が長すぎます。\r\n"
                                          "別の名前を入力してください。");
            } else if (made.sysErrno != EEXIST) {
                engine::showGenericError(dialogs, made.number(),
                                         platform::visibleName(platform::joinPath(parent, answer)));
                return;
            } else {
                prompt = QStringLiteral("フォルダ名 ") + platform::visibleName(answer)
                         + QStringLiteral(" はすでに使われています。\r\n別の名前を入力してください。");
            }
        }
        answer = dialogs.inputBox(prompt, kNewFolderTitle, kNewFolderDefault);
    }
}

void MainMenus::mnuPopup2MKNumDir_Click()
{
    {
        Form5 dialog(m_services, m_pieces.browser.path(), m_window);
        m_hooks.execModal(dialog);
    }
    // The folders it made show at once.
    m_pieces.browser.refreshFolders();
}

void MainMenus::mnuPopup2Short_Click(int index)
{
    if (index < 0 || std::size_t(index) >= mnuPopup2Short.size())
        return;
    QAction* entry = mnuPopup2Short[std::size_t(index)];
    const QString folder = entry->data().toString();
    if (folder.isEmpty()) {
        entry->setVisible(false);
        return;
    }
    // A folder on a volume that can't be read now is as gone as a missing
    // one; whatever keeps it from opening, the user may forget it. On a
    // failure the browser stays where it was.
    const bool ready = m_services.volumes.isReady(platform::volumeOf(m_services.volumes.roots(), folder));
    const Err opened = ready ? m_pieces.browser.setPath(folder) : Err::DeviceUnavailable;
    if (opened == Err::None)
        return;
    QString question;
    int style = platform::MsgStyle::YesNoQuestion;
    // Still there (a folder, or a link to one), only not to be opened now:
    // the user learns why, and the shortcut stays unless the user chooses.
    if (ready && opened != Err::NoPath && m_services.fs.exists(folder)) {
        question = FileBrowser::cannotOpenText(folder, opened)
                   + QStringLiteral("\r\nショートカットから削除してよろしいですか？");
        style += platform::MsgStyle::SecondDefault;
    } else {
        question = platform::visibleName(folder)
                   + QStringLiteral("\r\nは、移動または削除されています。\r\n"
                                    "ショートカットから削除してよろしいですか？");
    }
    if (m_services.dialogs.msgBox(question, QStringLiteral("Tavil"), style) != platform::MsgButton::Yes)
        return;

    // The list without that folder; the keys past its end become empty, so
    // nothing of it is left to read.
    const QString section = latin(S::Dir::Section);
    const QString prefix = latin(S::Dir::Prefix);
    QStringList folders =
        support::Module1::ReadStoredList(m_services.store, section, prefix, support::Module1::kDirCapacity);
    qsizetype at = folders.value(index) == folder ? qsizetype(index) : folders.indexOf(folder);
    if (at >= 0)
        folders.removeAt(at);
    m_services.store.write(section, latin(S::kCountKey), QString::number(folders.size()));
    for (int k = 0; k < support::Module1::kDirCapacity; ++k)
        m_services.store.write(section, prefix + QString::number(k), folders.value(k));
    showShortcuts(folders);
}

} // namespace tavil::mainwin
