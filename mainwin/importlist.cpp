/*
 * Fills List4 from a text file dropped on the import tab page or on the list itself: the first
 * dropped file is read, decoded as UTF-8 or Shift JIS, joined and split by the separator chosen in
 * Combo3, and the names replace the list's content. Drops on other tab pages only end with
 * "0個見つかりました" and a beep. While a file is read and split the window keeps drawing, so Lock marks
 * the list busy for the whole import and m_importing turns away a second one. The list's keys and
 * presses also drive SelectedLists' popup menu items and its removal of the selected entries.
 */
#include "mainwin/importlist.h"

#include "mainwin/browserpaths.h"
#include "mainwin/importtext.h"
#include "mainwin/progress.h"
#include "mainwin/selectedlists.h"
#include "mainwin/tabpages.h"
#include "platform/dialogs.h"
#include "platform/gui/desktop.h"
#include "platform/gui/eventhooks.h"
#include "platform/gui/services.h"
#include "platform/names.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <climits>

namespace tavil::mainwin {

namespace {

// Index of the tab page whose drops are imported; drops on List4 are handled as drops on this
// page.
constexpr int kImportPage = 6;
const QString kTitle = QStringLiteral("ファイル名の取り込み");
const QString kReading = QStringLiteral("読み込み中");

int clampToInt(qsizetype value)
{
    // Progress takes an int; a longer text counts as INT_MAX characters.
    return int(std::min<qsizetype>(value, INT_MAX));
}

void setBackground(QListWidget* list, const QColor& colour)
{
    QPalette palette = list->palette();
    // All three groups, since the busy colour is shown while the list is disabled and the window
    // may be inactive.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    list->setPalette(palette);
}

QColor systemColour(const QWidget* widget, QPalette::ColorRole role)
{
    // Read from the window, not the list, whose own palette setBackground has overwritten; release
    // restores Base from here.
    return widget->window()->palette().color(QPalette::Active, role);
}

// Lets the window draw the status text; the user's input waits, so nothing
// else can start in the middle of an import.
void letWindowDraw()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString readFailureText(const importtext::ReadResult& result)
{
    // Failed and None fall through to the general text with the system's error number, e.g. 5
    // gives "…（システムのエラー番号 5）".
    switch (result.failure) {
    case importtext::ReadFailure::Missing:
        return QStringLiteral("ファイルが見つかりません。");
    case importtext::ReadFailure::Denied:
        return QStringLiteral("このファイルを読み取る権限がありません。");
    case importtext::ReadFailure::Folder:
        return QStringLiteral("フォルダは取り込めません。テキスト ファイルをドロップして下さい。");
    case importtext::ReadFailure::NotAFile:
        return QStringLiteral("通常のファイルではないため、取り込めません。");
    case importtext::ReadFailure::Failed:
    case importtext::ReadFailure::None:
        break;
    }
    return QStringLiteral("ファイルを読み込めませんでした。（システムのエラー番号 %1）").arg(result.sysErrno);
}

} // namespace

// The list's state while it is being filled: hourglass, list greyed and
// disabled, "読み込み中". Undone on every way out of the import.
class ImportList::Lock {
public:
    explicit Lock(ImportList& owner) : m_owner(owner), m_list(owner.m_tabs.List4), m_window(m_list->window())
    {
        // Set first, so any drop processed while the window draws is turned away.
        m_owner.m_importing = true;
        m_window->setCursor(Qt::WaitCursor);
        m_list->setEnabled(false);
        setBackground(m_list, systemColour(m_list, QPalette::Button));
        m_owner.m_status.setPanelText(1, kReading);
    }
    ~Lock() { release(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Runs once however often it is called: importFile calls it before showing a refusal, so the
    // message appears over a usable list, and the destructor's later call does nothing.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_owner.m_status.hideProgress();
        // The window or list may be gone after events were processed; QPointer makes each step
        // skip what no longer exists.
        if (m_window)
            m_window->unsetCursor();
        if (m_list) {
            m_list->setEnabled(true);
            setBackground(m_list, systemColour(m_list, QPalette::Base));
        }
        m_owner.m_status.setPanelText(1, QString());
        m_owner.m_importing = false;
    }

private:
    ImportList& m_owner;
    QPointer<QListWidget> m_list;
    QPointer<QWidget> m_window;
    bool m_released = false;
};

// List4's keys, and the presses on its viewport.
class ImportList::ListFilter final : public QObject {
public:
    // Owned by the list. m_owner is guarded, so after the ImportList is gone every event passes
    // untouched.
    ListFilter(ImportList* owner, QListWidget* list) : QObject(list), m_owner(owner), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_owner)
            return false;
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            bool consumed = false;
            m_owner->List4_KeyDown(key->key(), key->modifiers(), &consumed);
            return consumed;
        }
        // Presses land on the viewport, not on the list, so the filter watches both.
        if (watched != m_list->viewport())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            // Called before the list handles the press, so for any button the current row it reads
            // is the one from before the press.
            m_owner->List4_MouseDown(press->button(), press->globalPosition().toPoint());
            // A right press leaves the current entry and the selection as
            // they were; Qt would move them to the entry under the mouse.
            return press->button() == Qt::RightButton;
        }
        default:
            return false;
        }
    }

private:
    QPointer<ImportList> m_owner;
    QListWidget* m_list;
};

ImportList::ImportList(TabPages& tabs, SelectedLists& lists, StatusSink& status, Services& services)
    : m_tabs(tabs), m_lists(lists), m_status(status), m_services(services)
{
    wire();
}

ImportList::~ImportList()
{
    m_lists.setImportList(nullptr, {});
}

void ImportList::wire()
{
    // Files dropped on a tab page or on the list are imported; a drag with no
    // file goes on to the page or the list.
    for (int i = 0; i < int(m_tabs.Frame1.size()); ++i) {
        // Each tab page reports its own index; only files are taken, as the comment above says.
        platform::onDrop(m_tabs.Frame1[size_t(i)], this,
                         [this, i](const QMimeData* data) { Frame1_OLEDragDrop(i, data); },
                         platform::DropsTaken::FilesOnly);
    }
    QListWidget* list = m_tabs.List4;
    list->setAcceptDrops(true);
    platform::onDrop(list->viewport(), this, [this](const QMimeData* data) { List4_OLEDragDrop(data); },
                     platform::DropsTaken::FilesOnly);
    auto* filter = new ListFilter(this, list);
    list->installEventFilter(filter);
    list->viewport()->installEventFilter(filter);
    // SelectedLists is given the list and the way to remove its selection; the destructor passes
    // null and an empty function so it no longer calls into this object.
    m_lists.setImportList(list, [this] { removeSelected(); });
}

void ImportList::List4_OLEDragDrop(const QMimeData* data)
{
    Frame1_OLEDragDrop(kImportPage, data);
}

void ImportList::Frame1_OLEDragDrop(int index, const QMimeData* data)
{
    // A drop while the list is being filled (the window is drawn meanwhile)
    // is not a second import.
    if (m_importing)
        return;
    // Another page's drop only shows the progress area so closingSteps can hide it, reporting 0
    // found and beeping.
    if (index != kImportPage) {
        m_status.showProgress();
        closingSteps(0);
        return;
    }
    // Only the first file of a drop is read.
    const std::optional<QString> path = browserpaths::firstDroppedPath(data);
    if (!path) {
        refuse(QStringLiteral("ドロップされたものの中に、このコンピュータ上のファイルがありません。"));
        return;
    }
    importFile(*path);
}

bool ImportList::importFile(const QString& path)
{
    if (m_importing)
        return false;
    QListWidget* list = m_tabs.List4;
    // Shown before the question and hidden again on any answer but Yes. An empty list is not asked
    // about.
    Progress& progress = m_status.showProgress();
    if (list->count() > 0) {
        const platform::MsgButton answer = m_services.dialogs.msgBox(
            QStringLiteral("リストの内容がクリアされます。よろしいですか？"), kTitle,
            platform::MsgStyle::YesNoInformation);
        if (answer != platform::MsgButton::Yes) {
            m_status.hideProgress();
            return false;
        }
    }

    // Taken after the question, so the list is greyed only while it is really filled.
    Lock lock(*this);
    const QString shown = platform::visibleName(path);
    QByteArray bytes;
    int dots = 0;
    const importtext::ReadResult read = importtext::readFile(path, &bytes, [&] {
        // The status cycles "読み込み中", then with one, two and three dots, and back to none on every
        // fourth call.
        dots = (dots + 1) % 4;
        m_status.setPanelText(1, kReading + QString(dots, u'.'));
        letWindowDraw();
    });
    if (!read.ok()) {
        lock.release();
        refuse(readFailureText(read) + QStringLiteral("\r\n") + shown);
        return false;
    }
    const std::optional<QString> text = importtext::decode(bytes);
    // The raw bytes are freed before the split; only the text is needed from here.
    bytes.clear();
    if (!text) {
        lock.release();
        refuse(QStringLiteral("文字コードが UTF-8 でもシフトJIS (CP932) でもないため、取り込めません。\r\n") + shown);
        return false;
    }

    const importtext::Separator separator = importtext::separatorFor(m_tabs.Combo3->currentText());
    const QString joined = importtext::joinLines(*text);
    // Measured in characters: for a 1000-character text, a split at position 250 shows a quarter.
    progress.setMax(clampToInt(joined.size()));
    m_status.setPanelText(1, QStringLiteral("検索中..."));
    const QStringList names = importtext::split(joined, separator, [&](qsizetype position) {
        progress.setValue(clampToInt(position));
        letWindowDraw();
    });
    progress.setValue(clampToInt(joined.size()));
    // Only now, with the names in hand, does the old content go.
    setNames(names);
    lock.release();
    // The count in the status, capped at INT_MAX.
    closingSteps(int(std::min<qsizetype>(names.size(), INT_MAX)));
    return true;
}

void ImportList::setNames(const QStringList& names)
{
    QListWidget* list = m_tabs.List4;
    // Updates are off while filling, so the list draws once at the end.
    list->setUpdatesEnabled(false);
    list->clear();
    for (const QString& name : names) {
        // A name with line breaks or odd bytes shows them as pictures and
        // keeps its own text beside the shown one.
        auto* item = new QListWidgetItem(platform::visibleName(name));
        // UserRole is set only when the shown text differs; names() falls back to the text when it
        // is absent.
        if (item->text() != name)
            item->setData(Qt::UserRole, name);
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

QStringList ImportList::names() const
{
    QStringList out;
    const QListWidget* list = m_tabs.List4;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        const QVariant raw = item->data(Qt::UserRole);
        out.append(raw.isValid() ? raw.toString() : item->text());
    }
    return out;
}

void ImportList::closingSteps(int found)
{
    m_status.hideProgress();
    m_status.setPanelText(2, QString::number(found) + QStringLiteral("個見つかりました"));
    m_status.setPanelText(1, QString());
    m_services.desktop.beep();
}

void ImportList::refuse(const QString& text)
{
    m_services.dialogs.msgBox(text, kTitle, platform::MsgStyle::Exclamation);
}

void ImportList::removeSelected()
{
    QListWidget* list = m_tabs.List4;
    QPointer<QWidget> window = list->window();
    window->setCursor(Qt::WaitCursor);
    // The current row, or 0 when none, picks what is selected afterwards.
    const int noted = std::max(0, list->currentRow());
    QList<int> rows;
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    // From the highest row down, so taking one entry does not shift those still to be taken: rows
    // 1 and 4 go as 4, then 1.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    list->setUpdatesEnabled(false);
    for (const int row : std::as_const(rows))
        delete list->takeItem(row);
    list->setUpdatesEnabled(true);
    // With 5 entries, current row 4 and rows 3 and 4 removed, 3 remain; 4 is past the end, so row
    // 2 is selected. An empty list selects nothing.
    if (noted < list->count())
        list->setCurrentRow(noted, QItemSelectionModel::ClearAndSelect);
    else if (list->count() > 0)
        list->setCurrentRow(list->count() - 1, QItemSelectionModel::ClearAndSelect);
    list->setFocus();
    if (window)
        window->unsetCursor();
}

void ImportList::List4_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool* consumed)
{
    // Set first, so the popup handlers act on List4 rather than another list.
    m_lists.setPopupTarget(SelectedLists::PopupTarget::List4);
    // The keypad flag is dropped, so keypad arrows count too; Delete counts with any modifiers.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    *consumed = false;
    if (key == Qt::Key_Up && mods == Qt::ControlModifier) {
        m_lists.mnuPopup1Up_Click();
        *consumed = true;
    } else if (key == Qt::Key_Down && mods == Qt::ControlModifier) {
        m_lists.mnuPopup1Down_Click();
        *consumed = true;
    } else if (key == Qt::Key_Delete) {
        removeSelected();
        *consumed = true;
    }
}

void ImportList::List4_MouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    m_lists.setPopupTarget(SelectedLists::PopupTarget::List4);
    const QListWidget* list = m_tabs.List4;
    const int count = list->count();
    // An empty list changes nothing and shows no popup, even on a right press.
    if (count < 1)
        return;
    // Moving and reversing are offered from three entries on.
    const int row = list->currentRow();
    const bool orderable = count >= 3;
    // With 3 entries and row 0: Up off, Down and Hanten on; with 2 entries all three are off.
    m_lists.mnuPopup1Up->setEnabled(orderable && row > 0);
    m_lists.mnuPopup1Down->setEnabled(orderable && row < count - 1);
    m_lists.mnuPopup1Hanten->setEnabled(orderable);
    if (button == Qt::RightButton)
        m_lists.showImportPopup(globalPos);
}

} // namespace tavil::mainwin
