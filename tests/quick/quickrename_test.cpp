// The extension change and the replacement, run from the window on files in
// a temporary folder.

#include "tests/quick/quickfixture.h"

#include "platform/fsname.h"
#include "platform/gui/qtdialogs.h"
#include "quick/form4.h"
#include "tests/common/rawbytes.h"
#include "tests/common/scopedmount.h"
#include "tests/common/tempdir.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using tavil::platform::MsgButton;
using tavil::quick::QuickMode;

namespace tavil::test {
namespace {

// Text of the first prompt the extension change shows; several tests compare recorded boxes
// against it, and a refused input brings it back (119).
const QString kExtPrompt = u"変更後の拡張子を入力して下さい。"_s;
// Text of the refusal box; both the extension change (119) and the replacement (250) show it for
// an input containing a character it lists, then ask again.
const QString kRefused = u"ﾌｧｲﾙ名には次の文字は使えません。\r\n        \\ / : , ; * ?\" < > |"_s;

class QuickRename : public QuickFixture {
protected:
    // Lists only the top level of the temporary folder; entries inside a subfolder are read with
    // dir.list(sub), as at 55.
    QStringList names() const { return dir.list(); }
};

// The extension runs from the first dot: archive.tar.gz becomes archive.jpg, not archive.tar.jpg.
// README, which has none, gains one. The folders folder.old and d.x keep their names, while the
// file d.x/f inside one is renamed.
TEST_F(QuickRename, ExtensionOfEveryDroppedFile)
{
    const QStringList dropped{dir.createFile(u"photo.bmp"_s, "P"), dir.createFile(u"archive.tar.gz"_s, "A"),
                              dir.createFile(u"README"_s, "R"), dir.createFile(u"d.x/f"_s, "F"),
                              dir.createDir(u"folder.old"_s)};
    open().resize(200, 120);
    drop(dropped);
    dialogs.inputs = {u"jpg"_s};
    window->mnuChangeExp_Click();

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, kExtPrompt);
    EXPECT_EQ(dialogs.shown[0].title, u"拡張子変更"_s);
    // archive.jpg rather than archive.tar.jpg shows that everything after the first dot is
    // replaced.
    EXPECT_EQ(names(), (QStringList{u"README.jpg"_s, u"archive.jpg"_s, u"d.x"_s, u"folder.old"_s, u"photo.jpg"_s}));
    EXPECT_EQ(dir.list(u"d.x"_s), QStringList{u"f.jpg"_s});
    // The content is unchanged, so the file was renamed and not rewritten.
    EXPECT_EQ(dir.read(u"photo.jpg"_s), "P");
    // The end: the collection forgotten, a beep, the progress back at 0.
    EXPECT_TRUE(window->collection().isEmpty());
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(window->PBar1->value(), 0);
    // Five entries were dropped and one is a folder, so four files give a maximum of 4. The value
    // is back at 0 once the run ends.
    EXPECT_EQ(window->PBar1->maximum(), 4);
}

// On a memory card (exFAT through its FUSE driver, case-insensitive) an
// extension that changes only in case is renamed, never taken for a clash.
TEST_F(QuickRename, ExtensionChangingOnlyInCaseOnACard)
{
    // Mounts an exFAT image under dir/card. Where the driver is missing or the mount fails, the
    // test is skipped.
    ScopedCard card(ScopedCard::Type::Exfat, dir.file(u"card.img"_s), dir.createDir(u"card"_s));
    if (!card.mounted())
        GTEST_SKIP() << "exfat-fuse: " << card.problem().toStdString();
    // On a case-insensitive volume, IMG_0001.jpg already "exists" as IMG_0001.JPG, so a plain
    // existence check would report a clash with the file itself.
    const QStringList dropped{dir.createFile(u"card/IMG_0001.JPG"_s, "P"), dir.createFile(u"card/IMG_0002.jpg"_s, "Q")};
    open().resize(200, 120);
    drop(dropped);
    dialogs.inputs = {u"jpg"_s};
    window->mnuChangeExp_Click();

    ASSERT_EQ(dialogs.shown.size(), 1); // the prompt, and no clash
    EXPECT_EQ(dir.list(u"card"_s), (QStringList{u"IMG_0001.jpg"_s, u"IMG_0002.jpg"_s}));
    EXPECT_EQ(dir.read(u"card/IMG_0001.jpg"_s), "P");
    // Called while the card is still mounted; card is destroyed only at the closing brace.
    closeWindow();
}

TEST_F(QuickRename, ClashKeepsBothFiles)
{
    const QString a = dir.createFile(u"a.bmp"_s, "new");
    dir.createFile(u"a.jpg"_s, "old");
    const QString b = dir.createFile(u"b.bmp"_s, "b");
    // The folder carries over between passes. After the OK pass, b.bmp is already b.jpg, so the
    // Cancel pass drops a path that no longer exists.
    for (const MsgButton answer : {MsgButton::Ok, MsgButton::Cancel}) {
        SCOPED_TRACE(int(answer));
        // dialogs and desktop belong to the fixture and live across both passes, so their records
        // are reset before each pass.
        dialogs.shown.clear();
        desktop.beeps = 0;
        open();
        drop({b, a});
        // A leading dot in the answer is not doubled: the clash message names a.jpg, and b.bmp
        // becomes b.jpg, not b..jpg.
        dialogs.inputs = {u".jpg"_s};
        dialogs.answers = {answer};
        window->mnuChangeExp_Click();
        // Two boxes: the prompt, then the clash for a.bmp. The folder keeps both a.bmp ("new") and
        // the existing a.jpg ("old").
        ASSERT_EQ(dialogs.shown.size(), 2);
        EXPECT_EQ(dialogs.shown[1].text, dir.file(u"a.jpg"_s) + u"\r\n と同名のファイルが存在するため\r\n"_s + a
                                             + u"\r\nの名前は変更できません。"_s);
        EXPECT_EQ(dialogs.shown[1].title, u"拡張子変更"_s);
        EXPECT_EQ(dialogs.shown[1].style, 49);
        EXPECT_EQ(dir.read(u"a.bmp"_s), "new");
        EXPECT_EQ(dir.read(u"a.jpg"_s), "old");
        EXPECT_TRUE(window->collection().isEmpty());
        EXPECT_EQ(desktop.beeps, 1);
        // Drops the window so the next pass's open() does not reuse this one.
        window.reset();
    }
    // OK went on to b.bmp; Cancel stopped before it (it was b.jpg by then).
    EXPECT_EQ(names(), (QStringList{u"a.bmp"_s, u"a.jpg"_s, u"b.jpg"_s}));
}

TEST_F(QuickRename, RefusedCharacterAsksAgain)
{
    const QString a = dir.createFile(u"a.txt"_s);
    open();
    drop({a});
    // The inputs are taken in order: "j:pg" is refused for its colon, and the repeated prompt
    // takes "jpg".
    dialogs.inputs = {u"j:pg"_s, u"jpg"_s};
    window->mnuChangeExp_Click();
    // boxes() gives each recorded box as "title|text", in the order shown.
    EXPECT_EQ(boxes(), (QStringList{u"拡張子変更|"_s + kExtPrompt, u"拡張子変更|"_s + kRefused, u"拡張子変更|"_s + kExtPrompt}));
    EXPECT_EQ(dialogs.shown[1].style, 16);
    EXPECT_EQ(names(), QStringList{u"a.jpg"_s});
}

TEST_F(QuickRename, EmptyExtensionAsksWhetherToCancel)
{
    const QStringList dropped{dir.createFile(u"a.txt"_s), dir.createFile(u".profile"_s), dir.createFile(u"b.tar.gz"_s)};
    open();
    drop(dropped);
    // A null answer means the prompt returned nothing. Instead of taking that as an empty
    // extension at once, the run asks a yes/no question first.
    dialogs.inputs = {QString()};
    dialogs.answers = {MsgButton::Yes};
    window->mnuChangeExp_Click();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].text, u"キャンセルを押しましたか？"_s);
    EXPECT_EQ(dialogs.shown[1].title, u"Cancel?"_s);
    EXPECT_EQ(dialogs.shown[1].style, 36);
    // Yes left every name as it was, and still ran the end: the collection is cleared and one beep
    // sounds.
    EXPECT_EQ(names(), (QStringList{u".profile"_s, u"a.txt"_s, u"b.tar.gz"_s}));
    EXPECT_TRUE(window->collection().isEmpty());
    EXPECT_EQ(desktop.beeps, 1);

    // No: the extensions go; a dot file, which would have no name left, stays.
    drop(dropped);
    dialogs.inputs = {QString()};
    dialogs.answers = {MsgButton::No};
    window->mnuChangeExp_Click();
    // No strips the extensions from the first dot: a.txt becomes a and b.tar.gz becomes b.
    // .profile stays, because the part before its dot is empty.
    EXPECT_EQ(names(), (QStringList{u".profile"_s, u"a"_s, u"b"_s}));
    // Two boxes in each round: the prompt and the question.
    EXPECT_EQ(dialogs.shown.size(), 4);
}

TEST_F(QuickRename, SameNameAndNothingCollected)
{
    const QString a = dir.createFile(u"a.txt"_s, "A");
    open();
    // With an empty collection there is no prompt, but the end still runs and beeps.
    window->mnuChangeExp_Click(); // nothing dropped: only the end
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(desktop.beeps, 1);
    drop({a});
    dialogs.inputs = {u"txt"_s};
    window->mnuChangeExp_Click();
    // Renaming a.txt to a.txt is not taken as a clash with itself: only the prompt is shown.
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(names(), QStringList{u"a.txt"_s});
    // One entry still has a range of its own.
    EXPECT_EQ(window->PBar1->maximum(), 1);
}

TEST_F(QuickRename, LinkIsRenamedNotItsTarget)
{
    const QString target = dir.createFile(u"target.dat"_s, "T");
    // The link target is relative, so after the rename the link still resolves inside the same
    // folder.
    ASSERT_EQ(::symlink("target.dat", (dir.root() + "/link.txt").constData()), 0);
    open();
    drop({dir.file(u"link.txt"_s)});
    dialogs.inputs = {u"jpg"_s};
    window->mnuChangeExp_Click();
    EXPECT_EQ(names(), (QStringList{u"link.jpg"_s, u"target.dat"_s}));
    // The link itself was renamed and still points at target.dat, whose name and content are
    // unchanged.
    EXPECT_EQ(raw::readLink(dir.root() + "/link.jpg"), "target.dat");
    EXPECT_EQ(dir.read(u"target.dat"_s), "T");
}

TEST_F(QuickRename, NameThatIsNotUtf8KeepsItsBytes)
{
    // The name holds the byte E9 on its own, which is not valid UTF-8. It is built as raw bytes
    // and handed over as a file URL.
    const QByteArray old = dir.root() + "/caf\xE9.txt";
    ASSERT_TRUE(raw::makeFile(old, "L"));
    open();
    dropUrls({fileUrl(old)});
    dialogs.inputs = {u"jpg"_s};
    window->mnuChangeExp_Click();
    // raw::describe shows the bytes as escapes with "=content", so the check proves that E9
    // survived the rename byte for byte.
    EXPECT_EQ(raw::describe(raw::files(dir.root())), "caf\\xE9.jpg=L");
}

// The replacement applies only to the part before the first dot and is case-sensitive.
// old_photo.old.jpg keeps ".old.jpg", OLDER is untouched, and the folder old_dir is skipped in
// this mode.
TEST_F(QuickRename, ReplacementInFileNames)
{
    const QStringList dropped{dir.createFile(u"old_photo.old.jpg"_s), dir.createFile(u"txt.txt"_s),
                              dir.createFile(u"OLDER"_s), dir.createFile(u"old"_s), dir.createDir(u"old_dir"_s)};
    open();
    drop(dropped);
    dialogs.inputs = {u"old"_s, u"new"_s};
    window->mnuChangeReplace_Click();
    EXPECT_EQ(boxes(), (QStringList{u"文字列置換|検索する文字列を入力して下さい。"_s,
                                    u"文字列置換|置換後の文字列を入力して下さい。"_s}));
    EXPECT_EQ(names(), (QStringList{u"OLDER"_s, u"new"_s, u"new_photo.old.jpg"_s, u"old_dir"_s, u"txt.txt"_s}));
    EXPECT_TRUE(window->collection().isEmpty());
    EXPECT_EQ(desktop.beeps, 1);

    // An empty replacement takes the text out.
    drop({dir.file(u"txt.txt"_s)});
    // A null replacement is taken as empty text, unlike a null search text (259), which ends the
    // run. With "t" removed from the base "txt", only "x" is left, and the extension .txt is kept.
    dialogs.inputs = {u"t"_s, QString()};
    window->mnuChangeReplace_Click();
    EXPECT_TRUE(dir.exists(u"x.txt"_s));
}

// Half a character in the replacement, landing before a byte of the name
// that is not UTF-8, would read as another character there (D83D before the
// byte E9 is U+1F4E9): the name is refused as a bad one and the file keeps
// its bytes. A search for half of the name's 📷 never takes it apart.
TEST_F(QuickRename, HalfACharacterBeforeAByteIsABadName)
{
    const QString high(QChar(0xD83D));
    const struct {
        const char* name;
        QByteArray old;
        QString search, replacement;
        QString shown; // the bad name the message names
    } cases[] = {
        {"replacementEndingInAHalf", "caf\xE9.txt", u"caf"_s, u"x"_s + high, u"x\U0001F4E9.txt"_s},
        {"searchEndingInAHalf", "a\xf0\x9f\x93\xb7.txt", u"a"_s + high, u"b"_s, u"a\U0001F4F7.txt"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, holding only that case's file, so the listing at 239
        // compares against exactly one entry.
        TempDir here;
        const QByteArray old = here.root() + '/' + c.old;
        ASSERT_TRUE(raw::makeFile(old, "L"));
        dialogs.shown.clear();
        open();
        dropUrls({fileUrl(old)});
        dialogs.inputs = {c.search, c.replacement};
        window->mnuChangeReplace_Click();
        // Two prompts, then the error box; the error box is the last one recorded.
        ASSERT_EQ(dialogs.shown.size(), 3);
        EXPECT_EQ(dialogs.shown[2].text, u"ｴﾗｰ番号  52 でｴﾗｰが発生しました。\rファイル名または番号が不正です。\r"_s
                                             + here.folder() + c.shown);
        // Both sides pass through describe, so the original bytes, the escaped E9 or the UTF-8
        // camera, are compared exactly.
        EXPECT_EQ(raw::describe(raw::files(here.root())), raw::describe({{c.old, "L"}}));
    }
}

TEST_F(QuickRename, ReplacementAsksBothTextsAgainAfterARefusal)
{
    const QString a = dir.createFile(u"a-1.txt"_s);
    open();
    drop({a});
    // Four inputs are taken in order. "x:y" is refused as a replacement, and both prompts come
    // back. ":" is then accepted as a search text, and "_" as its replacement.
    dialogs.inputs = {u"-"_s, u"x:y"_s, u":"_s, u"_"_s};
    window->mnuChangeReplace_Click();
    EXPECT_EQ(boxes(), (QStringList{u"文字列置換|検索する文字列を入力して下さい。"_s,
                                    u"文字列置換|置換後の文字列を入力して下さい。"_s, u"文字列置換|"_s + kRefused,
                                    u"文字列置換|検索する文字列を入力して下さい。"_s,
                                    u"文字列置換|置換後の文字列を入力して下さい。"_s}));
    // A colon searched for is taken, and matches nothing.
    EXPECT_EQ(names(), QStringList{u"a-1.txt"_s});
    EXPECT_EQ(desktop.beeps, 1);
}

TEST_F(QuickRename, CancelAtTheSearchTextKeepsTheCollection)
{
    const QString a = dir.createFile(u"a.txt"_s);
    open();
    drop({a});
    dialogs.inputs = {QString()};
    window->mnuChangeReplace_Click();
    // A null answer at the search prompt ends the run before its end step: only one box was shown,
    // the collection is kept, and there is no beep.
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(window->collection(), QStringList{a});
    EXPECT_EQ(desktop.beeps, 0);
}

TEST_F(QuickRename, ReplacementClashAsksAndGoesOn)
{
    const QStringList dropped{dir.createFile(u"a1.txt"_s, "1"), dir.createFile(u"a2.txt"_s, "2")};
    dir.createFile(u"b1.txt"_s, "taken");
    open();
    drop(dropped);
    dialogs.inputs = {u"a"_s, u"b"_s};
    window->mnuChangeReplace_Click();
    // With no answer queued for the clash box (the third), the run still went on: a1.txt stays
    // beside the taken b1.txt, and a2.txt becomes b2.txt.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[2].title, u"文字列置換"_s);
    EXPECT_EQ(dialogs.shown[2].style, 49);
    EXPECT_EQ(raw::describe(raw::files(dir.root())), "a1.txt=1; b1.txt=taken; b2.txt=2");
}

TEST_F(QuickRename, FoldersModeRenamesFoldersOnly)
{
    const QString d = dir.createDir(u"old_d"_s);
    const QString f = dir.createFile(u"old_f.txt"_s);
    // Each special entry probes one kind the mode must skip: a FIFO, a dangling link, a link to a
    // folder, and a file with no permissions.
    ASSERT_EQ(::mkfifo((dir.root() + "/old_fifo").constData(), 0644), 0);
    ASSERT_EQ(::symlink("nowhere", (dir.root() + "/old_dangling").constData()), 0);
    ASSERT_EQ(::symlink("old_d", (dir.root() + "/old_linkdir").constData()), 0);
    const QString unreadable = dir.createFile(u"old_locked"_s);
    ::chmod(QFile::encodeName(unreadable).constData(), 0);
    open();
    setMode(QuickMode::Folders);
    drop({d, f, dir.file(u"old_fifo"_s), dir.file(u"old_dangling"_s), dir.file(u"old_linkdir"_s), unreadable});
    dialogs.inputs = {u"old"_s, u"new"_s};
    window->mnuChangeReplace_Click();
    EXPECT_EQ(dialogs.shown.size(), 2);
    // Only the real folder was renamed. The link old_linkdir is not treated as the folder it
    // points to. Two boxes mean no entry caused an error.
    EXPECT_EQ(names(), (QStringList{u"new_d"_s, u"old_dangling"_s, u"old_f.txt"_s, u"old_fifo"_s, u"old_linkdir"_s,
                                    u"old_locked"_s}));
    ::chmod(QFile::encodeName(unreadable).constData(), 0644);
}

TEST_F(QuickRename, FoldersModeStopsAtAFolderThatIsGone)
{
    const QString a = dir.createDir(u"old_a"_s);
    const QString b = dir.createDir(u"old_b"_s);
    open();
    setMode(QuickMode::Folders);
    drop({a, b});
    // The folder vanishes after it was collected, so the run finds it gone when it reaches it.
    ASSERT_EQ(::rmdir(QFile::encodeName(a).constData()), 0);
    dialogs.inputs = {u"old"_s, u"new"_s};
    window->mnuChangeReplace_Click();
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[2].text, u"ｴﾗｰ番号  53 でｴﾗｰが発生しました。\rファイルが見つかりません。"_s);
    EXPECT_EQ(dialogs.shown[2].title, u"ｴﾗｰ"_s);
    EXPECT_EQ(dialogs.shown[2].style, 16);
    // The error stopped the run before old_b, and the end still cleared the collection and beeped.
    EXPECT_EQ(names(), QStringList{u"old_b"_s}); // stopped
    EXPECT_TRUE(window->collection().isEmpty());
    EXPECT_EQ(desktop.beeps, 1);
}

// A new name longer than the file system keeps is named, with what is wrong
// with it, and ends the operation as any other failure does.
TEST_F(QuickRename, NameTooLongIsSaidSo)
{
    // 256 characters in one name component. For "extension" the new name is "a." plus 256 n's, 258
    // characters. For the replacement cases it is 256 n's plus ".txt", 260 characters.
    const QString longText(256, u'n');
    const struct {
        const char* name;
        QuickMode mode;
        bool folder;
        QStringList inputs;
        QString newName;
        QString text;
        QString title;
    } cases[] = {
        {"extension", QuickMode::Files, false, {longText}, u"a."_s + longText,
         u"ファイル名が長すぎます。"_s, u"拡張子変更"_s},
        {"fileName", QuickMode::Files, false, {u"a"_s, longText}, longText + u".txt"_s,
         u"ファイル名が長すぎます。"_s, u"文字列置換"_s},
        {"folderName", QuickMode::Folders, true, {u"a"_s, longText}, longText + u".txt"_s,
         u"フォルダ名が長すぎます。"_s, u"文字列置換"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const QString item = c.folder ? here.createDir(u"a.txt"_s) : here.createFile(u"a.txt"_s, "A");
        const QString later = here.createFile(u"b.txt"_s, "B");
        desktop.beeps = 0;
        dialogs.shown.clear();
        open();
        setMode(c.mode);
        drop({item, later});
        dialogs.inputs = {c.inputs.cbegin(), c.inputs.cend()};
        // One queued input drives the extension change; two drive the replacement.
        if (c.inputs.size() == 1)
            window->mnuChangeExp_Click();
        else
            window->mnuChangeReplace_Click();
        // One box per input, plus the failure box, which is the last one recorded.
        ASSERT_EQ(dialogs.shown.size(), c.inputs.size() + 1);
        const ShownBox& box = dialogs.shown.last();
        EXPECT_EQ(box.text, u"「"_s + c.newName + u"」に名前を変更できませんでした。\r\n"_s + c.text);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.style, 16);
        // b.txt, collected after a.txt, was never reached.
        EXPECT_EQ(here.list(), (QStringList{u"a.txt"_s, u"b.txt"_s})) << "stopped there";
        EXPECT_TRUE(window->collection().isEmpty());
        EXPECT_EQ(desktop.beeps, 1);
        window.reset();
    }
}

// Runs each step on the box in front, one after the other, while the
// operation waits on it.
class BoxScript : public QObject {
public:
    // A timer polls every 20 ms. This lets the script act while the operation is blocked inside a
    // modal box's own event loop.
    explicit BoxScript(std::vector<std::function<bool(QWidget*)>> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }
    // True once every step has returned true.
    bool finished() const { return m_next == m_steps.size(); }

private:
    // Each tick hands the active modal widget to the current step. A step that returns false is
    // tried again on a later tick, with whatever box is then in front.
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // m_ticks grows only on ticks where a modal widget is up and steps remain. After 500 such
        // ticks, about 10 s at 20 ms, the script stops acting.
        if (!modal || finished() || ++m_ticks > 500)
            return;
        if (m_steps[m_next](modal))
            ++m_next;
    }
    std::vector<std::function<bool(QWidget*)>> m_steps;
    // Index of the step to run next; it equals m_steps.size() when the script has finished.
    size_t m_next = 0;
    int m_ticks = 0;
    QTimer m_timer;
};

// Returns the first descendant button whose text matches exactly, accelerator marker included, or
// nullptr.
QAbstractButton* buttonNamed(QWidget* box, const QString& text)
{
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

TEST_F(QuickRename, EscAtTheCancelQuestionChangesNothing)
{
    // The real boxes, as the program shows them.
    platform::QtDialogs qtDialogs;
    // Real Qt boxes with the fixture's other services, so Esc and the close button reach genuine
    // QMessageBox handling.
    platform::Services real{fs, store, qtDialogs, clock, desktop, volumes, QString(), QString()};
    const QString a = dir.createFile(u"a.txt"_s);
    // Built directly rather than through open(), so this window uses the real boxes.
    quick::Form4 w(real, true);
    w.show();
    QMimeData mime;
    mime.setUrls({fileUrl(a)});
    // Collects the file the same way a drop of URLs would.
    w.handleDrop(&mime);

    bool stillAsking = false;
    BoxScript script({
        [](QWidget* box) {
            auto* input = qobject_cast<QInputDialog*>(box);
            if (!input)
                return false;
            // Accepting with an empty field yields an empty answer, which leads to the question
            // box.
            input->accept(); // OK with nothing typed
            return true;
        },
        [&](QWidget* box) {
            if (!qobject_cast<QMessageBox*>(box))
                return false;
            // Esc followed by a close request; the box should stay up after both.
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
            return true;
        },
        [&](QWidget* box) {
            // Runs on a later tick. If the same kind of box is still in front and visible, neither
            // Esc nor close answered it.
            stillAsking = box->isVisible() && qobject_cast<QMessageBox*>(box);
            // The button is found by its label, accelerator marker included.
            QAbstractButton* yes = buttonNamed(box, u"はい(&Y)"_s);
            if (!yes)
                return false;
            yes->click();
            return true;
        },
    });
    // Blocks until the boxes close; the script's timer drives them from inside their modal loops.
    w.mnuChangeExp_Click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(stillAsking) << "Esc and the close button must not answer";
    EXPECT_EQ(names(), QStringList{u"a.txt"_s}) << "Esc must not mean No";
}

} // namespace
} // namespace tavil::test
