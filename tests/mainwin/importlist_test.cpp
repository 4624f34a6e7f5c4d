/*
 * Tests the import list in two layers. The text layer is checked on raw bytes: decoding, joining
 * lines into CRLF form, choosing a separator from a combo text, splitting into names, and reading
 * a file. The widget layer uses ImportListTest, which builds TabPages, SelectedLists and
 * ImportList on a bare form over fake services. It drives them with synthetic drag-and-drop
 * events, key clicks and right-button calls, then reads back the list, the status panels, the
 * dialogs shown and the beeps. The last two tests build the whole Form1 through WindowBench; one
 * reruns this test program on an offscreen 120 DPI screen to check the list's frame.
 */
#include "engine/fnameimport.h"
#include "engine/operations.h"
#include "mainwin/form1.h"
#include "mainwin/importlist.h"
#include "mainwin/importtext.h"
#include "mainwin/selectedlists.h"
#include "mainwin/statusarea.h"
#include "mainwin/tabpages.h"
#include "platform/gui/services.h"
#include "platform/settingsstore.h"
#include "tests/common/fakes.h"
#include "tests/common/guifakes.h"
#include "tests/common/tempdir.h"
#include "tests/common/testfs.h"
#include "tests/mainwin/listfakes.h"
#include "tests/mainwin/windowbench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tavil::test {
namespace {

namespace text = mainwin::importtext;
using mainwin::ImportList;

// ---------------------------------------------------------------------------
// The text of a list, without widgets.

TEST(ImportText, DecodingAndSplittingByEverySeparator)
{
    // One split case: name is shown by SCOPED_TRACE on failure, bytes are the file's raw contents,
    // combo is the Combo3 text that picks the separator, and expected is the list of names.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString combo;
        QStringList expected;
    };
    // In line mode empty lines give no name, but blank-only lines stay as they are. In separator
    // modes, names are cut from the CRLF-joined text, so a break inside a name is CRLF even when
    // the file used LF alone. Trace of "storedLongerSeparatorAsAWhole": joined is
    // "a--b-c--\r\n--d\r\n", cut at each "--" into "a", "b-c", "\r\n" and "d\r\n", and the breaks
    // around each piece are trimmed to give "a", "b-c", "", "d". Two adjacent separators give no
    // name, but a piece that held only a break becomes an empty name.
    const Case cases[] = {
        {"utf8WithoutMark", "\xE3\x81\x82\n\xE3\x81\x84\n", u"改行"_s, {u"あ"_s, u"い"_s}},
        {"utf8WithMark", "\xEF\xBB\xBF" "a\r\nb", u"改行"_s, {u"a"_s, u"b"_s}},
        {"cp932", "\x82\xA0\x83\x41.txt\r\n\x95\x5C\r\n", u"改行"_s, {u"あア.txt"_s, u"表"_s}},
        {"lfOnly", "a\nb\nc", u"改行"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"crLf", "a\r\nb\r\n", u"改行"_s, {u"a"_s, u"b"_s}},
        {"crOnly", "a\rb\r", u"改行"_s, {u"a"_s, u"b"_s}},
        {"emptyLinesGiveNothingBlanksStay", "\n a \n\n\r\nb\n\n", u"改行"_s, {u" a "_s, u"b"_s}},
        {"emptyFile", "", u"改行"_s, {}},
        {"lineModeKeepsOtherSeparators", "a,b\nc,\n", u"改行"_s, {u"a,b"_s, u"c,"_s}},
        {"tab", "a\tb\tc\n", u"ﾀﾌﾞ"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"colon", "a:b\n", u"ｺﾛﾝ"_s, {u"a"_s, u"b"_s}},
        {"twoSemicolonsGiveNoEmptyName", "x;;y", u"ｾﾐｺﾛﾝ"_s, {u"x"_s, u"y"_s}},
        {"commaNameAcrossLinesAndTrailingBreak", "a,b\nc,\n", u"ｶﾝﾏ"_s, {u"a"_s, u"b\r\nc"_s, u""_s}},
        {"breaksAroundANameAreTrimmed", "x;\ny\nz;", u"ｾﾐｺﾛﾝ"_s, {u"x"_s, u"y\r\nz"_s, u""_s}},
        {"lfOnlyNameKeepsCrLf", "a\nb;c", u"ｾﾐｺﾛﾝ"_s, {u"a\r\nb"_s, u"c"_s}},
        {"storedSingleCharacter", "a|b|c\n", u"|"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"storedLongerSeparatorAsAWhole", "a--b-c--\n--d", u"--"_s, {u"a"_s, u"b-c"_s, u""_s, u"d"_s}},
        {"storedJapaneseSeparator", "\xE3\x81\x82\xE3\x80\x81\xE3\x81\x84", u"、"_s, {u"あ"_s, u"い"_s}},
        {"emptySeparatorNeverCuts", "a,b\nc\n", u""_s, {u"a,b\r\nc"_s}},
        // A list saved by a spreadsheet as CSV: a cell that holds the
        // separator, a quote or a line break is written wholly inside double
        // quotes, a quote in it doubled. Such an entry loses its quotes and
        // is not cut inside them; quotes anywhere else are characters of the
        // name.
        {"lineModeQuotedCellKeepsItsComma", "\"001_\xE8\xA6\x8B\xE7\xA9\x8D\xE6\x9B\xB8, \xE6\x94\xB9\xE8\xA8\x82\xE7\x89\x88\"\r\n002_plain\r\n",
         u"改行"_s, {u"001_見積書, 改訂版"_s, u"002_plain"_s}},
        {"commaInsideQuotesDoesNotCut", "a,\"b, c\",d\r\n", u"ｶﾝﾏ"_s, {u"a"_s, u"b, c"_s, u"d"_s}},
        {"doubledQuoteIsOneQuote", "\"say \"\"hi\"\"\",x", u"ｶﾝﾏ"_s, {u"say \"hi\""_s, u"x"_s}},
        {"quotedLastCellBeforeTheLineEnd", "a,\"b,c\"\n", u"ｶﾝﾏ"_s, {u"a"_s, u"b,c"_s}},
        {"quotedCellAfterALineBreak", "\"a,b\",\n\"c,d\"\n", u"ｶﾝﾏ"_s, {u"a,b"_s, u"c,d"_s}},
        {"semicolonAndTabToo", "\"x;y\";z", u"ｾﾐｺﾛﾝ"_s, {u"x;y"_s, u"z"_s}},
        {"tabInsideQuotes", "\"x\ty\"\tz", u"ﾀﾌﾞ"_s, {u"x\ty"_s, u"z"_s}},
        {"quotedLineBreakStaysInTheName", "\"a\nb\"\nc\n", u"改行"_s, {u"a\r\nb"_s, u"c"_s}},
        {"emptyQuotedCellIsAnEmptyName", "\"\"\nb\n", u"改行"_s, {u""_s, u"b"_s}},
        {"quoteInsideANameIsAQuote", "5\" disk,b", u"ｶﾝﾏ"_s, {u"5\" disk"_s, u"b"_s}},
        {"textAfterTheClosingQuoteKeepsTheQuotes", "\"a,b\"c,d", u"ｶﾝﾏ"_s, {u"\"a,b\"c"_s, u"d"_s}},
        {"lineModeTextAfterTheQuotes", "\"Best\" of.txt\n", u"改行"_s, {u"\"Best\" of.txt"_s}},
        {"unclosedQuoteIsACharacter", "\"a,b\nc\n", u"ｶﾝﾏ"_s, {u"\"a"_s, u"b\r\nc"_s}},
        {"unclosedQuoteInLineMode", "\"a\nb\n", u"改行"_s, {u"\"a"_s, u"b"_s}},
        {"loneQuoteInsideIsNotWhollyQuoted", "\"a\"b\"\n", u"改行"_s, {u"\"a\"b\""_s}},
    };
    // Each case takes the same path a dropped file takes: decode, then joinLines, then split.
    // split always sees CRLF-terminated text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // decode returns no value when it refuses the bytes, and every case in this table must be
        // accepted.
        const std::optional<QString> decoded = text::decode(c.bytes);
        ASSERT_TRUE(decoded.has_value());
        const QStringList names = text::split(text::joinLines(*decoded), text::separatorFor(c.combo));
        EXPECT_EQ(names, c.expected);
    }
}

// Each case is named for what makes its bytes invalid. The marked case shows that a leading
// byte-order mark does not make decode fall back to CP932 when the rest is not UTF-8.
TEST(ImportText, TextThatIsNeitherUtf8NorCp932IsRefused)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"byteFF", "abc\xFF\n"},
        {"leadByteWithoutTrail", "ab\x81\x20" "cd"},
        {"markedButNotUtf8", "\xEF\xBB\xBF\x82\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refusal is an empty optional, not an empty string, so callers can tell a refused file
        // from an empty one.
        EXPECT_FALSE(text::decode(c.bytes).has_value());
    }
}

// joinLines ends every line with CRLF, including an unterminated last line. Empty input stays
// empty. "\r\r\n" and "\n\r" each count as two line ends, so each gives one empty line between a
// and b.
TEST(ImportText, LinesAreJoinedWithCrLf)
{
    struct Case {
        const char* name;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"empty", u""_s, u""_s},
        {"lastLineWithoutEnd", u"a\r\nb"_s, u"a\r\nb\r\n"_s},
        {"lf", u"a\nb\n"_s, u"a\r\nb\r\n"_s},
        {"cr", u"a\rb"_s, u"a\r\nb\r\n"_s},
        {"crThenCrLfAreTwoLines", u"a\r\r\nb"_s, u"a\r\n\r\nb\r\n"_s},
        {"lfCrAreTwoLines", u"a\n\rb"_s, u"a\r\n\r\nb\r\n"_s},
        {"oneEmptyLine", u"\n"_s, u"\r\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::joinLines(c.in), c.out);
    }
}

// The five built-in combo texts map to line mode, tab, colon, semicolon and comma. Any other text,
// such as a stored "#", is used as the separator itself and is not line mode.
TEST(ImportText, ComboTextsChooseTheirSeparators)
{
    EXPECT_TRUE(text::separatorFor(u"改行"_s).lineMode);
    EXPECT_EQ(text::separatorFor(u"ﾀﾌﾞ"_s).text, u"\t"_s);
    EXPECT_EQ(text::separatorFor(u"ｺﾛﾝ"_s).text, u":"_s);
    EXPECT_EQ(text::separatorFor(u"ｾﾐｺﾛﾝ"_s).text, u";"_s);
    EXPECT_EQ(text::separatorFor(u"ｶﾝﾏ"_s).text, u","_s);
    EXPECT_EQ(text::separatorFor(u"#"_s).text, u"#"_s);
    EXPECT_FALSE(text::separatorFor(u"#"_s).lineMode);
}

// The callback gets the index reached each time 100 more characters are passed. 251 characters
// give 100 and 200, with no call at 0 or at the end.
TEST(ImportText, SplitReportsItsPlaceEveryHundredCharacters)
{
    // Nothing follows the comma and joinLines is not applied here, so no trailing empty name
    // appears. In the colon drop case, the empty name came from the line end that joinLines adds.
    const QString joined = QString(250, u'a') + u","_s;
    QList<qsizetype> steps;
    const QStringList names = text::split(joined, text::separatorFor(u"ｶﾝﾏ"_s), [&](qsizetype i) { steps.append(i); });
    EXPECT_EQ(names, QStringList{QString(250, u'a')});
    EXPECT_EQ(steps, (QList<qsizetype>{100, 200}));
}

// readFile sorts each path into one failure kind. It must return for a FIFO without opening it for
// reading, which would block until a writer came.
TEST(ImportText, ReadingRefusesFoldersFifosAndMissingFiles)
{
    TempDir d;
    d.createDir(u"sub"_s);
    const QString fifo = d.file(u"pipe"_s);
    // mkfifo returns 0 on success; the test stops if no FIFO could be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString file = d.createFile(u"a.txt"_s, "hello");
    struct Case {
        const char* name;
        QString path;
        text::ReadFailure failure;
    };
    const Case cases[] = {
        {"file", file, text::ReadFailure::None},
        {"folder", d.file(u"sub"_s), text::ReadFailure::Folder},
        {"fifoIsNeverWaitedFor", fifo, text::ReadFailure::NotAFile},
        {"missing", d.file(u"gone.txt"_s), text::ReadFailure::Missing},
        {"missingFolderOnTheWay", d.file(u"gone/a.txt"_s), text::ReadFailure::Missing},
        {"emptyPath", u""_s, text::ReadFailure::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts non-empty, so the check proves readFile replaces it: with the contents
        // on success, and with an empty array on any failure.
        QByteArray bytes = "stale";
        EXPECT_EQ(text::readFile(c.path, &bytes).failure, c.failure);
        EXPECT_EQ(bytes, c.failure == text::ReadFailure::None ? QByteArray("hello") : QByteArray());
    }
}

// ---------------------------------------------------------------------------
// The list in a form.

// Whether any descriptor of this process is open on path.
bool descriptorOpenOn(const QString& path)
{
    // The path is made absolute and encoded the way the kernel reports link targets, so it can be
    // compared byte for byte with each readlink result.
    const QByteArray wanted = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // QDir::System is included so descriptors that point at pipes, sockets or nothing are listed
    // too; their targets just never match.
    const QStringList fds = QDir(u"/proc/self/fd"_s).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& fd : fds) {
        char target[4096];
        const QByteArray link = QFile::encodeName(u"/proc/self/fd/"_s + fd);
        // readlink does not null-terminate, so only the n bytes it returns are used. A target
        // longer than the buffer is cut and cannot match.
        const ssize_t n = ::readlink(link.constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, int(n)) == wanted)
            return true;
    }
    return false;
}

// Drags the URLs onto a widget and drops them there; true when the drop was
// taken.
bool dropUrls(QWidget* target, const QList<QUrl>& urls)
{
    // The drag-enter and drop events share this stack MimeData. Both are sent synchronously, so it
    // outlives them.
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget only gets a drop after it accepts the drag-enter, so a refused enter stops here as
    // a real drag would.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The fixture builds the form pieces the import list needs. TearDown tears them down in reverse
// order and then checks that no top-level window was left behind.
class ImportListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counted before anything is built, so TearDown can detect a dialog or window the code
        // under test leaked.
        m_windowsBefore = QApplication::topLevelWidgets().size();
        form = std::make_unique<QWidget>();
        form->resize(410, 437);
        // Created with the form as its parent, so the form's destruction deletes it; that is why
        // there is no smart pointer.
        pages = new mainwin::TabPages(form.get(), services);
        lists = std::make_unique<mainwin::SelectedLists>(form.get(), services, files, status);
        // Replaces the real popup run with a counter, so no menu event loop blocks the test.
        // onPopup lets a test trigger a menu action while the popup is "open", as a user choosing
        // an item would.
        lists->execPopup = [this](QMenu*, const QPoint&) {
            ++popups;
            if (onPopup)
                onPopup();
        };
        import = std::make_unique<ImportList>(*pages, *lists, status, services);
        // Cached because almost every test reads or fills this list.
        list4 = pages->List4;
    }

    // import is dropped first and form last. ImportList was built from references to *pages and
    // *lists, and lists and pages live on widgets of the form.
    void TearDown() override
    {
        import.reset();
        lists.reset();
        form.reset();
        EXPECT_EQ(QApplication::topLevelWidgets().size(), m_windowsBefore);
    }

    // With no target, the drop goes to the list's viewport, because a list widget receives drag
    // events on its viewport and not on itself.
    bool dropFiles(const QStringList& paths, QWidget* target = nullptr)
    {
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.append(QUrl::fromLocalFile(p));
        return dropUrls(target ? target : list4->viewport(), urls);
    }

    // Sets the entries directly, bypassing import, to give a drop something to replace or keep.
    void fill(const QStringList& names)
    {
        list4->clear();
        list4->addItems(names);
    }

    // Returns the displayed texts, where line breaks may be replaced by visible symbols, unlike
    // gathered().
    QStringList shown() const
    {
        QStringList out;
        for (int i = 0; i < list4->count(); ++i)
            out.append(list4->item(i)->text());
        return out;
    }

    // gather returns a variant over all operation parameter types; std::get throws if the import
    // tab did not yield FNameImportParams.
    QStringList gathered() const
    {
        const engine::OperationParams p = pages->gather(engine::Tab::Import);
        return std::get<engine::FNameImportParams>(p).ImportNames;
    }

    // Returns the rows whose item is selected, in ascending order.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < list4->count(); ++i) {
            if (list4->item(i)->isSelected())
                rows.append(i);
        }
        return rows;
    }

    // The lock is undone: list usable, pointer normal, no progress, no state text.
    void expectUnlocked() const
    {
        EXPECT_TRUE(list4->isEnabled());
        EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
        EXPECT_FALSE(status.shown);
        EXPECT_EQ(status.panelText(1), u""_s);
        EXPECT_FALSE(import->importing());
        // The list's background must match the form's again, so no locked-state colour stays
        // behind.
        EXPECT_EQ(list4->palette().color(QPalette::Active, QPalette::Base),
                  form->palette().color(QPalette::Active, QPalette::Base));
    }

    TempDir dir;
    TestFileSystem fs;
    platform::MemorySettingsStore store;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeDesktop desktop;
    FakeVolumes volumes;
    // Members are initialized in declaration order, so every fake above exists before services is
    // built from them.
    platform::Services services{fs, store, dialogs, clock, desktop, volumes, QString(), QString()};
    FakeFiles files;
    FakeStatus status;
    std::unique_ptr<QWidget> form;
    mainwin::TabPages* pages = nullptr; // owned by the form
    std::unique_ptr<mainwin::SelectedLists> lists;
    std::unique_ptr<ImportList> import;
    QListWidget* list4 = nullptr;
    // Incremented by the replaced execPopup; tests reset it before each right-button call.
    int popups = 0;
    // Run from inside the replaced execPopup when set.
    std::function<void()> onPopup;

private:
    // Set in SetUp and compared in TearDown.
    qsizetype m_windowsBefore = 0;
};

// Only the first of the two dropped files is read. Because the list starts empty, no confirmation
// box appears. Success beeps once and writes the count into panel 2.
TEST_F(ImportListTest, ADropOnTheListImportsTheFirstFileOnly)
{
    const QString first = dir.createFile(u"names.txt"_s, "one\ntwo\n");
    const QString second = dir.createFile(u"other.txt"_s, "three\n");
    ASSERT_TRUE(dropFiles({first, second}));
    EXPECT_EQ(shown(), (QStringList{u"one"_s, u"two"_s}));
    EXPECT_EQ(status.panelText(2), u"2個見つかりました"_s);
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_TRUE(dialogs.shown.isEmpty()); // an empty list is not asked about
    EXPECT_EQ(status.shows, 1);
    // Both working texts must have passed through the status log, even though expectUnlocked later
    // finds panel 1 empty.
    EXPECT_TRUE(status.log.contains(u"1:読み込み中"_s));
    EXPECT_TRUE(status.log.contains(u"1:検索中..."_s));
    expectUnlocked();
    // The file's descriptor must be closed once the import ends.
    EXPECT_FALSE(descriptorOpenOn(first));
}

// Frame1[6] is the page named in the test; Combo3 item 3 makes the semicolon split visible in the
// result.
TEST_F(ImportListTest, ADropOnTheImportPageImportsToo)
{
    const QString file = dir.createFile(u"names.txt"_s, "a;b");
    pages->Combo3->setCurrentIndex(3); // ｾﾐｺﾛﾝ
    ASSERT_TRUE(dropFiles({file}, pages->Frame1[6]));
    EXPECT_EQ(shown(), (QStringList{u"a"_s, u"b"_s}));
}

// separator is Combo3's index, and the cases use 0 for line mode, 1 for tab, 2 for colon, 3 for
// semicolon and 4 for comma. In shown texts, a name's CRLF appears as the symbols used in the
// comma case.
TEST_F(ImportListTest, DroppedFilesFillTheListByTheChosenSeparator)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int separator; // Combo3's item
        QStringList shown;
    };
    const Case cases[] = {
        {"utf8", "\xE3\x81\x82.jpg\n\xE3\x81\x84.jpg\n", 0, {u"あ.jpg"_s, u"い.jpg"_s}},
        {"utf8WithMarkAndCrLf", "\xEF\xBB\xBF" "a\r\nb\r\n", 0, {u"a"_s, u"b"_s}},
        {"cp932", "\x83\x65\x83\x58\x83\x67\r\n\x95\x5C\r\n", 0, {u"テスト"_s, u"表"_s}},
        {"lfOnlyWithoutLastEnd", "a\nb", 0, {u"a"_s, u"b"_s}},
        {"crOnly", "a\rb\r", 0, {u"a"_s, u"b"_s}},
        {"emptyLinesGiveNothing", "\n\na\n\n \n", 0, {u"a"_s, u" "_s}},
        {"tab", "a\tb\n", 1, {u"a"_s, u"b"_s}},
        {"colonTheLastLineEndMakesAnEmptyName", "a:b:", 2, {u"a"_s, u"b"_s, u""_s}},
        {"semicolon", "x;;y\n", 3, {u"x"_s, u"y"_s}},
        {"comma", "a,b\nc,\n", 4, {u"a"_s, u"b␍␊c"_s, u""_s}},
        {"quotedCsv", "\"001_\xE8\xA6\x8B\xE7\xA9\x8D\xE6\x9B\xB8, \xE6\x94\xB9\xE8\xA8\x82\xE7\x89\x88\"\r\n\"a \"\"b\"\"\"\r\n", 0,
         {u"001_見積書, 改訂版"_s, u"a \"b\""_s}},
        {"emptyFile", "", 0, {}},
    };
    // The list is cleared each round so no clear-confirmation box is asked, and the beeps are
    // reset so each drop must beep exactly once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list4->clear();
        desktop.beeps = 0;
        pages->Combo3->setCurrentIndex(c.separator);
        // Each case gets its own file, named after the case.
        const QString file = dir.createFile(QString::fromLatin1(c.name) + u".txt"_s, c.bytes);
        ASSERT_TRUE(dropFiles({file}));
        EXPECT_EQ(shown(), c.shown);
        // The count must match the entries shown, including "0" for an empty file.
        EXPECT_EQ(status.panelText(2), QString::number(c.shown.size()) + u"個見つかりました"_s);
        EXPECT_EQ(desktop.beeps, 1);
        EXPECT_TRUE(dialogs.shown.isEmpty());
        expectUnlocked();
        EXPECT_FALSE(descriptorOpenOn(file));
    }
}

// A drop on pages 0, 1 and 7 is taken but does not touch the list. It still reports a zero count
// and beeps.
TEST_F(ImportListTest, ADropOnAnotherPageOnlyReportsNothingFound)
{
    const QString file = dir.createFile(u"names.txt"_s, "x\n");
    fill({u"kept"_s});
    for (int page : {0, 1, 7}) {
        SCOPED_TRACE(page);
        desktop.beeps = 0;
        // panels[1] is what panelText(2) reads, so clearing it proves the zero count was written
        // by this round's drop.
        status.panels[1].clear();
        // Frame1 is indexed with size_t, hence the cast.
        ASSERT_TRUE(dropFiles({file}, pages->Frame1[size_t(page)]));
        EXPECT_EQ(shown(), QStringList{u"kept"_s});
        EXPECT_EQ(status.panelText(2), u"0個見つかりました"_s);
        EXPECT_EQ(desktop.beeps, 1);
        EXPECT_TRUE(dialogs.shown.isEmpty());
        expectUnlocked();
    }
}

// With entries present, the drop first asks. No leaves the old entries with no beep, and Yes
// replaces them.
TEST_F(ImportListTest, AFullListIsClearedOnlyAfterYes)
{
    const QString file = dir.createFile(u"names.txt"_s, "new\n");
    fill({u"old1"_s, u"old2"_s});

    dialogs.answers = {platform::MsgButton::No};
    ASSERT_TRUE(dropFiles({file}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, u"リストの内容がクリアされます。よろしいですか？"_s);
    EXPECT_EQ(dialogs.shown[0].title, u"ファイル名の取り込み"_s);
    EXPECT_EQ(dialogs.shown[0].style, 68);
    EXPECT_EQ(shown(), (QStringList{u"old1"_s, u"old2"_s}));
    EXPECT_EQ(desktop.beeps, 0);
    expectUnlocked();

    dialogs.answers = {platform::MsgButton::Yes};
    ASSERT_TRUE(dropFiles({file}));
    EXPECT_EQ(shown(), QStringList{u"new"_s});
    EXPECT_EQ(status.panelText(2), u"1個見つかりました"_s);
    EXPECT_EQ(desktop.beeps, 1);
}

TEST_F(ImportListTest, FailuresSayWhyAndLeaveTheListAsItWas)
{
    dir.createDir(u"folder"_s);
    const QString fifo = dir.file(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString binary = dir.createFile(u"binary.txt"_s, "ab\x81\x20\xFF");
    // One failing drop: the URL to drop, the exact box text expected, and optionally a file whose
    // descriptor must be closed afterwards.
    struct Case {
        const char* name;
        QUrl url;
        QString text;
        QString watched; // a file that must not stay open
    };
    // Every box text for a local path is the reason, a CRLF, then the path; the non-local URL has
    // no path to add.
    const Case cases[] = {
        {"missingFile", QUrl::fromLocalFile(dir.file(u"gone.txt"_s)),
         u"ファイルが見つかりません。\r\n"_s + dir.file(u"gone.txt"_s), QString()},
        {"folderDropped", QUrl::fromLocalFile(dir.file(u"folder"_s)),
         u"フォルダは取り込めません。テキスト ファイルをドロップして下さい。\r\n"_s + dir.file(u"folder"_s),
         QString()},
        {"fifoDropped", QUrl::fromLocalFile(fifo), u"通常のファイルではないため、取り込めません。\r\n"_s + fifo, fifo},
        {"neitherUtf8NorCp932", QUrl::fromLocalFile(binary),
         u"文字コードが UTF-8 でもシフトJIS (CP932) でもないため、取り込めません。\r\n"_s + binary, binary},
        {"notALocalFile", QUrl(u"https://example.org/names.txt"_s),
         u"ドロップされたものの中に、このコンピュータ上のファイルがありません。"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill({u"kept"_s});
        dialogs.shown.clear();
        desktop.beeps = 0;
        // panels[1] backs panelText(2). Seeding it shows a failed drop writes no count there.
        status.panels[1] = u"before"_s;
        ASSERT_TRUE(dropUrls(list4->viewport(), {c.url}));
        ASSERT_FALSE(dialogs.shown.isEmpty());
        const ShownBox& last = dialogs.shown.last();
        EXPECT_EQ(last.text, c.text);
        EXPECT_EQ(last.title, u"ファイル名の取り込み"_s);
        EXPECT_EQ(last.style, 48);
        EXPECT_EQ(shown(), QStringList{u"kept"_s});
        EXPECT_EQ(status.panelText(2), u"before"_s); // no count is claimed
        EXPECT_EQ(desktop.beeps, 0);
        expectUnlocked();
        // Only the FIFO and the undecodable file could have been opened, so only they are checked
        // for a leaked descriptor.
        if (!c.watched.isEmpty()) {
            EXPECT_FALSE(descriptorOpenOn(c.watched));
        }
    }
}

// Needs a path the process cannot read. A non-root process gets a file with mode 0; root, which
// bypasses file modes, needs the kernel setting below.
TEST_F(ImportListTest, AFileThatCantBeReadIsReported)
{
    QString file;
    if (::geteuid() != 0) {
        file = dir.createFile(u"secret.txt"_s, "a\n");
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    } else {
        // Root reads every file of a disk; a write-only kernel setting is
        // closed to it all the same.
        file = u"/proc/sys/vm/drop_caches"_s;
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        // errno is saved right after open, before close can change it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        // The test needs open to fail with EACCES exactly. Any other result means the setting is
        // missing or readable, so the test is skipped.
        if (fd >= 0 || error != EACCES)
            GTEST_SKIP() << "no file here that root can't read";
    }
    ASSERT_TRUE(dropFiles({file}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, u"このファイルを読み取る権限がありません。\r\n"_s + file);
    // The list was empty before the drop and must stay empty after the failure.
    EXPECT_EQ(list4->count(), 0);
    expectUnlocked();
}

// Two stored separators are added after the five built-in items, giving 7. Index 5 is "--", and
// index 6 would be "#".
TEST_F(ImportListTest, StoredSeparatorsAreOfferedAndNamesKeepTheirLineBreaks)
{
    store.write(u"FileDiv"_s, u"All"_s, u"2"_s);
    store.write(u"FileDiv"_s, u"Str0"_s, u"--"_s);
    store.write(u"FileDiv"_s, u"Str1"_s, u"#"_s);
    pages->loadSettings(QDateTime(QDate(2003, 3, 31), QTime(9, 5, 7)));
    ASSERT_EQ(pages->Combo3->count(), 7);
    EXPECT_EQ(pages->Combo3->itemText(5), u"--"_s);
    pages->Combo3->setCurrentIndex(5);

    // Traced: joined is "a--b\r\nc--あ\r\n", cut into "a", "b\r\nc" and "あ\r\n", and the breaks are
    // trimmed.
    const QString file = dir.createFile(u"names.txt"_s, "a--b\nc--\xE3\x81\x82\n");
    ASSERT_TRUE(dropFiles({file}));
    // The display shows CRLF as visible symbols, while gather and names() both return the real
    // CRLF.
    EXPECT_EQ(shown(), (QStringList{u"a"_s, u"b␍␊c"_s, u"あ"_s}));
    EXPECT_EQ(gathered(), (QStringList{u"a"_s, u"b\r\nc"_s, u"あ"_s}));
    EXPECT_EQ(import->names(), gathered());
}

// The list accepts a name with a line break; only fnameImportCheck, given these names, returns a
// non-empty result for it.
TEST_F(ImportListTest, ANameWithALineBreakIsRefusedByTheRunNotHere)
{
    const QString file = dir.createFile(u"names.txt"_s, "a,b\nc");
    pages->Combo3->setCurrentIndex(4); // ｶﾝﾏ
    ASSERT_TRUE(dropFiles({file}));
    ASSERT_EQ(gathered(), (QStringList{u"a"_s, u"b\r\nc"_s}));
    engine::FNameImportParams p;
    p.ImportNames = gathered();
    EXPECT_FALSE(engine::fnameImportCheck({u"1.txt"_s, u"2.txt"_s}, p, 2).isEmpty());
}

// A second drop is posted before the first one starts. It can only be handled while the first file
// is being read, and must change nothing.
TEST_F(ImportListTest, ADropWhileTheListIsBeingFilledIsIgnored)
{
    const QString first = dir.createFile(u"first.txt"_s, "one\n");
    const QString second = dir.createFile(u"second.txt"_s, "two\n");
    // The second drop waits in the queue and arrives while the first file
    // is read (the window is drawn after every block).
    auto* mime = new QMimeData;
    // The MimeData is on the heap because the posted event is delivered later, after this
    // statement ends.
    mime->setUrls({QUrl::fromLocalFile(second)});
    // postEvent takes ownership of the event but not of the MimeData, which is why it is deleted
    // by hand after processing.
    QApplication::postEvent(list4->viewport(),
                            new QDropEvent(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier));
    ASSERT_TRUE(dropFiles({first}));
    // Delivers the queued drop if the import did not already. Either way the list keeps only the
    // first file's name, with no box and a single beep.
    QApplication::processEvents();
    delete mime;
    EXPECT_EQ(shown(), QStringList{u"one"_s});
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(desktop.beeps, 1);
}

// A drag carrying only text must already be refused at drag-enter, so no drop follows.
TEST_F(ImportListTest, DragsWithoutFilesAreNotTaken)
{
    QMimeData mime;
    mime.setText(u"plain text"_s);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list4->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Ctrl+Down and Ctrl+Up move the current entry one place and the current row follows it; Ctrl+Up
// on row 0 changes nothing.
TEST_F(ImportListTest, KeysMoveAndRemoveEntries)
{
    fill({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    list4->setCurrentRow(1);
    QTest::keyClick(list4, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(shown(), (QStringList{u"a"_s, u"c"_s, u"b"_s, u"d"_s}));
    EXPECT_EQ(list4->currentRow(), 2);
    QTest::keyClick(list4, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(list4, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(shown(), (QStringList{u"b"_s, u"a"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(list4->currentRow(), 0);
    QTest::keyClick(list4, Qt::Key_Up, Qt::ControlModifier); // at the top: nothing
    EXPECT_EQ(shown(), (QStringList{u"b"_s, u"a"_s, u"c"_s, u"d"_s}));

    // Delete: the selected entries go, the noted place is selected again.
    list4->clearSelection();
    // Select adds row 1 to the selection; with row 3 also selected, "a" and "d" go from "b a c d",
    // leaving "b c" with row 1 selected.
    list4->setCurrentRow(1, QItemSelectionModel::Select);
    list4->item(3)->setSelected(true);
    QTest::keyClick(list4, Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList{u"b"_s, u"c"_s}));
    EXPECT_EQ(list4->currentRow(), 1);
    EXPECT_EQ(selectedRows(), QList<int>{1});

    // Past the end the last entry is selected; nothing selected removes nothing.
    list4->clearSelection();
    // Removing row 1 of "b c" leaves one entry; the noted row 1 is past the end, so row 0 becomes
    // current.
    list4->setCurrentRow(1, QItemSelectionModel::Select);
    QTest::keyClick(list4, Qt::Key_Delete);
    EXPECT_EQ(shown(), QStringList{u"b"_s});
    EXPECT_EQ(list4->currentRow(), 0);
    list4->clearSelection();
    QTest::keyClick(list4, Qt::Key_Delete);
    EXPECT_EQ(shown(), QStringList{u"b"_s});
}

// Up, Down and Reverse are enabled only from three entries. Up is off on the first row and Down on
// the last. The Add item is relabelled as delete, and Skip is always disabled here.
TEST_F(ImportListTest, PopupOffersOrderFromThreeEntriesAndRemovesTheSelection)
{
    struct Case {
        const char* name;
        int entries;
        int current;
        bool up, down, reverse;
    };
    const Case cases[] = {
        {"oneEntry", 1, 0, false, false, false},
        {"twoEntries", 2, 1, false, false, false},
        {"threeAtTheTop", 3, 0, false, true, true},
        {"threeInTheMiddle", 3, 1, true, true, true},
        {"threeAtTheEnd", 3, 2, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names;
        for (int i = 0; i < c.entries; ++i)
            names.append(QString::number(i));
        fill(names);
        list4->setCurrentRow(c.current);
        popups = 0;
        import->List4_MouseDown(Qt::RightButton, QPoint());
        // Each right-button call on a non-empty list opens exactly one popup.
        EXPECT_EQ(popups, 1);
        EXPECT_EQ(lists->mnuPopup1Up->isEnabled(), c.up);
        EXPECT_EQ(lists->mnuPopup1Down->isEnabled(), c.down);
        EXPECT_EQ(lists->mnuPopup1Hanten->isEnabled(), c.reverse);
        EXPECT_EQ(lists->mnuPopup1Add->text(), u"削除(&D)"_s);
        EXPECT_FALSE(lists->mnuPopup1Skip->isEnabled());
    }

    // "削除(&D)" chosen from the popup removes what is selected.
    fill({u"a"_s, u"b"_s, u"c"_s});
    // Rows 0 and 2 are selected, so choosing the delete item must leave only "b".
    list4->setCurrentRow(0);
    list4->item(0)->setSelected(true);
    list4->item(2)->setSelected(true);
    // Triggering the item inside the popup run mimics a user choosing it.
    onPopup = [this] { lists->mnuPopup1Add->trigger(); };
    import->List4_MouseDown(Qt::RightButton, QPoint());
    EXPECT_EQ(shown(), QStringList{u"b"_s});
    // After the popup the shared menus no longer point at any list.
    EXPECT_EQ(lists->popupTarget(), mainwin::SelectedLists::PopupTarget::None);

    // An empty list has no popup.
    list4->clear();
    // Reset so the check below sees only this call.
    popups = 0;
    import->List4_MouseDown(Qt::RightButton, QPoint());
    // On an empty list the right-button call opens no popup.
    EXPECT_EQ(popups, 0);
}

// The shared Reverse item must act on List4 when the popup was opened from it.
TEST_F(ImportListTest, ReverseFromThePopupActsOnTheImportList)
{
    fill({u"a"_s, u"b"_s, u"c"_s});
    list4->setCurrentRow(0);
    onPopup = [this] { lists->mnuPopup1Hanten->trigger(); };
    import->List4_MouseDown(Qt::RightButton, QPoint());
    EXPECT_EQ(shown(), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
}

// Command6 clears the list without asking, even though it held entries.
TEST_F(ImportListTest, ClearButtonEmptiesTheList)
{
    fill({u"a"_s, u"b"_s});
    QTest::mouseClick(pages->Command6, Qt::LeftButton);
    EXPECT_EQ(list4->count(), 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// ---------------------------------------------------------------------------
// The main window imports into its own List4.

TEST(ImportListInWindow, TheMainWindowsImportPageTakesADrop)
{
    // The inner block destroys the form and its fakes before the top-level count is compared
    // again.
    const qsizetype before = QApplication::topLevelWidgets().size();
    {
        WindowBench fakes;
        TempDir& dir = fakes.dir;
        mainwin::Form1 form(fakes.services, QString());
        const QString file = dir.createFile(u"names.txt"_s, "\xEF\xBB\xBF" "x\r\ny\r\n");
        QListWidget* list = form.tabs().List4;
        ASSERT_TRUE(dropUrls(list->viewport(), {QUrl::fromLocalFile(file)}));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), u"x"_s);
        EXPECT_EQ(list->item(1)->text(), u"y"_s);
        EXPECT_EQ(form.status().panelText(2), u"2個見つかりました"_s);
        // isVisibleTo is relative to the form, which is never shown, so it checks that the
        // progress bar was hidden again after the import.
        EXPECT_FALSE(form.status().PBar->isVisibleTo(&form));
        EXPECT_TRUE(list->isEnabled());
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

// On a screen of 120 DPI (Xft.dpi 120) the list keeps the four sides of its
// frame: the window is drawn one pixel to the pixel at 12 twips to the
// pixel, never scaled by 1.25, where Qt leaves sides of frames out. The
// check runs in a child of this test program on an offscreen screen of 120
// DPI, started with the program's own choice of scaling.
TEST(ImportListInWindow, TheListKeepsItsFrameAt120Dpi)
{
    // The test runs twice. Without the variable it is the parent, which starts this program as a
    // child with the variable set, on a 120 DPI offscreen screen. With the variable it is that
    // child, and it does the drawing check.
    const char* const kChild = "TAVIL_TEST_SCREEN_120_DPI";
    if (!qEnvironmentVariableIsSet(kChild)) {
        TempDir dir;
        const QString config = dir.createFile(
            u"screen.json"_s,
            R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1280, "height": 960, "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}]})");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChild), u"1"_s);
        // The offscreen platform reads its screen geometry and DPI from the JSON file written
        // above.
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + config);
        child.setProcessEnvironment(env);
        // Merged channels put the child's whole test output into one stream for the failure
        // messages.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_filter=ImportListInWindow.TheListKeepsItsFrameAt120Dpi"_s});
        // waitForFinished returns false on a 60-second timeout or a failed start, and either way
        // the test fails.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // Exit code 0 alone would also follow if the filter matched nothing; the passed line
        // proves the child really ran this test.
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
        return;
    }

    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The child must see 120 DPI at a device pixel ratio of 1, or the pixel checks below would
    // measure something else.
    EXPECT_EQ(screen->devicePixelRatio(), 1.0);
    EXPECT_EQ(screen->logicalDotsPerInch(), 120.0);
    WindowBench fakes;
    mainwin::Form1 form(fakes.services, QString());
    form.setGeometryTwips(0, 0, 7650, 7200);
    form.tabs().selectTab(7);
    form.show();
    QListWidget* list = form.tabs().List4;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->width(), 160) << "1920 twips at 12 to the pixel";

    // Each side's middle, in the window's picture, a pixel either way: a
    // frame line there is darker than the list's white.
    const QImage image = form.grab().toImage();
    // The grab may carry its own pixel ratio, so logical points are scaled by it before pixels are
    // read.
    const qreal ratio = image.devicePixelRatio();
    // The list's rectangle is mapped into the form's coordinates, matching the grabbed picture.
    const QRect box(list->mapTo(&form, QPoint(0, 0)), list->size());
    // Looks at a 3x3 block around the point and ignores pixels outside the image. Any pixel with
    // gray below 200 counts as a frame line.
    const auto darkNear = [&](QPointF at) {
        const QPoint p = (at * ratio).toPoint();
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (image.rect().contains(p + QPoint(dx, dy)) && qGray(image.pixel(p + QPoint(dx, dy))) < 200)
                    return true;
            }
        }
        return false;
    };
    // QRect::right() and bottom() are the last pixel inside the list, so all four probes sit on
    // the list's own edge pixels.
    const QPointF middle = QRectF(box).center();
    EXPECT_TRUE(darkNear({qreal(box.left()), middle.y()})) << "left side";
    EXPECT_TRUE(darkNear({qreal(box.right()), middle.y()})) << "right side";
    EXPECT_TRUE(darkNear({middle.x(), qreal(box.top())})) << "top side";
    EXPECT_TRUE(darkNear({middle.x(), qreal(box.bottom())})) << "bottom side";
    // Closing before the form goes out of scope leaves no shown window behind in the child
    // process.
    form.close();
}

} // namespace
} // namespace tavil::test
