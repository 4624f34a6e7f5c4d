/*
 * Drives the Qt message box, input box and folder picker through their modal event loops.
 * whenModal sets up a polling timer before the blocking call, finds the dialog once it is shown,
 * records what it displays and answers it by key or button. The tests then compare the returned
 * answer with what was seen. A Seen record carries the dialog's state out of the callback, since
 * the call under test only returns after the dialog closes.
 */
#include "platform/gui/desktop.h"
#include "platform/gui/qtdialogs.h"
#include "tests/common/tempdir.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using tavil::platform::MsgButton;
using tavil::platform::QtDesktop;
using tavil::platform::QtDialogs;

namespace {

// Runs action on the modal dialog as soon as it is shown; whatever action
// leaves open is closed afterwards, so a failing test cannot hang.
void whenModal(std::function<void(QDialog*)> action)
{
    // The timer must exist before the blocking call starts its own event loop, which then fires it
    // every 5 ms until a modal dialog appears. After the first hit it stops and deletes itself, so
    // each whenModal serves one dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        // An ASSERT failing inside action returns only from action, and the done(0) below still
        // closes the dialog, so the call under test returns.
        action(dialog);
        if (dialog->isVisible())
            dialog->done(0);
    });
    timer->start();
}

// Returns the first button of the box that has the given role, or nullptr when none has it.
QAbstractButton* buttonWithRole(QMessageBox* box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == role)
            return b;
    }
    return nullptr;
}

struct Seen {
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool openAfterEscape = false;
    bool openAfterClose = false;
};

TEST(QtDialogs, YesNoIgnoresEscapeAndCloseButton)
{
    Seen seen;
    whenModal([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        seen.buttons = int(box->buttons().size());
        // Escape and close() are tried before clicking No, and the dialog must still be visible
        // after each, so neither of them gives an answer.
        QTest::keyClick(box, Qt::Key_Escape);
        seen.openAfterEscape = box->isVisible();
        box->close();
        seen.openAfterClose = box->isVisible();
        if (QAbstractButton* no = buttonWithRole(box, QMessageBox::NoRole))
            no->click();
    });
    QtDialogs dialogs;
    // Style 36 gives a Question box with two buttons. The empty title becomes Tavil, \r and \r\n
    // turn into \n, and the markup stays as plain text.
    const MsgButton answer = dialogs.msgBox(u"一行目\r二行目\r\n<b>三</b>"_s, QString(), 36);
    EXPECT_EQ(answer, MsgButton::No);
    EXPECT_TRUE(seen.openAfterEscape);
    EXPECT_TRUE(seen.openAfterClose);
    EXPECT_EQ(seen.title, u"Tavil"_s);
    EXPECT_EQ(seen.text, u"一行目\n二行目\n<b>三</b>"_s);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, 2);
}

TEST(QtDialogs, ButtonsAndIconsPerStyle)
{
    // For each style the table fixes the icon, the button count and the answer to one key. Escape
    // answers Ok on the one-button styles and Cancel on 33 and 49, Return picks the first button,
    // and adding 256 moves the default to the second.
    const struct {
        int style;
        QMessageBox::Icon icon;
        int buttons;
        Qt::Key key;
        MsgButton answer;
    } cases[] = {
        {0, QMessageBox::NoIcon, 1, Qt::Key_Escape, MsgButton::Ok},
        {16, QMessageBox::Critical, 1, Qt::Key_Escape, MsgButton::Ok},
        {33, QMessageBox::Question, 2, Qt::Key_Escape, MsgButton::Cancel},
        {33, QMessageBox::Question, 2, Qt::Key_Return, MsgButton::Ok},
        {36, QMessageBox::Question, 2, Qt::Key_Return, MsgButton::Yes},
        {48, QMessageBox::Warning, 1, Qt::Key_Return, MsgButton::Ok},
        {49, QMessageBox::Warning, 2, Qt::Key_Escape, MsgButton::Cancel},
        {64, QMessageBox::Information, 1, Qt::Key_Escape, MsgButton::Ok},
        {68, QMessageBox::Information, 2, Qt::Key_Return, MsgButton::Yes},
        // The second button as the default: Enter answers No or Cancel.
        {36 + 256, QMessageBox::Question, 2, Qt::Key_Return, MsgButton::No},
        {33 + 256, QMessageBox::Question, 2, Qt::Key_Return, MsgButton::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Seen seen;
        whenModal([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            seen.title = box->windowTitle();
            seen.icon = box->icon();
            seen.buttons = int(box->buttons().size());
            QTest::keyClick(box, c.key);
        });
        QtDialogs dialogs;
        EXPECT_EQ(dialogs.msgBox(u"text"_s, u"作業の中止"_s, c.style), c.answer);
        EXPECT_EQ(seen.title, u"作業の中止"_s);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
    }
}

TEST(QtDialogs, InputBoxReturnsTextOrEmptyOnCancel)
{
    QString shownTitle, shownDefault;
    whenModal([&](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        shownTitle = input->windowTitle();
        shownDefault = input->textValue();
        // accept after setTextValue returns the typed text; the second call cancels with Escape
        // and must return an empty string.
        input->setTextValue(u"新しい名前"_s);
        input->accept();
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.inputBox(u"名前："_s, QString(), u"既定"_s), u"新しい名前"_s);
    EXPECT_EQ(shownTitle, u"Tavil"_s);
    EXPECT_EQ(shownDefault, u"既定"_s);

    whenModal([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.inputBox(u"名前："_s, u"題"_s, u"既定"_s), QString());
}

// The dates are also shown whole: the date column is wide enough for a date
// of the longest form in the list's font (Qt elides a text that leaves less
// than the style's margin on either side), and the picker wide enough to
// show every column without scrolling sideways.
TEST(QtDesktop, FolderPickerWritesDatesInTheProgramsLocale)
{
    // The program's locale, as the start-up sets it; the session's stays C.
    const QLocale before;
    // setDefault changes only the program's default locale, which the picker must use for its
    // dates; the old default is restored at the end.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    tavil::test::TempDir dir;
    const QString sub = dir.createDir(u"sub"_s);
    const QString wide = dir.createDir(u"wide"_s);
    for (const auto& [folder, written] : {std::pair{sub, QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7))},
                                          std::pair{wide, QDateTime(QDate(2026, 11, 30), QTime(22, 47))}}) {
        // Both the access and the modification time are set to the same whole second, so each
        // folder has a known date text to compare.
        const timespec times[2] = {{written.toSecsSinceEpoch(), 0}, {written.toSecsSinceEpoch(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
    }

    QString date;
    QString wideDate;
    int dateColumn = 0;
    int wideDateWidth = 0;
    int columns = 0;
    int listWidth = 0;
    whenModal([&](QDialog* dialog) {
        auto* picker = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(picker, nullptr);
        auto* files = picker->findChild<QFileSystemModel*>();
        auto* view = picker->findChild<QTreeView*>(u"treeView"_s);
        ASSERT_NE(files, nullptr);
        ASSERT_NE(view, nullptr);
        auto* shown = qobject_cast<QAbstractProxyModel*>(view->model());
        ASSERT_NE(shown, nullptr);
        // The list is read by a thread of its own.
        const auto dateShown = [&] { return shown->mapFromSource(files->index(sub, 3)).data().toString(); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dateShown().isEmpty(); }, 20000));
        date = dateShown();
        wideDate = shown->mapFromSource(files->index(wide, 3)).data().toString();
        // The needed width is the text's advance plus the focus-frame margin and one more pixel on
        // each side. The header's length, the total of all columns, is then checked against the
        // viewport width.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        dateColumn = view->header()->sectionSize(3);
        wideDateWidth = view->fontMetrics().horizontalAdvance(wideDate) + 2 * margin;
        columns = view->header()->length();
        listWidth = view->viewport()->width();
        picker->selectFile(sub);
        dialog->accept(); // the picker's own accept: the folder typed in
    });
    // The picker returns the selected folder sub, and in the Japanese locale the hour is written
    // without a leading zero, as in 9:05.
    EXPECT_EQ(QtDesktop().pickFolder(nullptr, u"出力先フォルダを選択して下さい。"_s, dir.path()), sub);
    EXPECT_EQ(date, u"2026/12/01 9:05"_s);
    EXPECT_EQ(wideDate, u"2026/11/30 22:47"_s);
    EXPECT_GE(dateColumn, wideDateWidth);
    EXPECT_LE(columns, listWidth);
    QLocale::setDefault(before);
}

} // namespace
