/*
 * Tests the rename loop and OperationLoop's clash handling. Each test runs against a bench holding
 * a real temporary folder, fake dialogs, a fake host and clock, and an open error log. A
 * RenameSpec's newName callback maps an entry's index and old name to a NewName, or to nullopt to
 * leave the file alone. After a run, the tests check what runRenameLoop returned (true means
 * stopped), errCount, the boxes shown, and the log bytes after kLogHeader. They also check the
 * files on disk and the host's progress and list updates. Failures are forced by fs.injectErrno,
 * keyed on the system call and the path.
 */
#include "engine/operation.h"

#include "tests/common/opfixture.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tavil::test {
namespace {

using engine::NewName;
using engine::RenameSpec;
using platform::Err;
using platform::MsgButton;

// Every case starts from a bench of its own with the log open. The loop takes
// its folder from the job, so the context starts without one.
struct Fixture : RunBench {
    Fixture()
    {
        // As the folder box gives it: without the closing "/".
        ctx.SourceFolder = dir.path();
        // The log opens in every case, so each expectation compares against kLogHeader followed by
        // whatever entries the run wrote.
        EXPECT_TRUE(openLog());
    }
};

// The trivial rule: "<base>.new".
RenameSpec toNew()
{
    RenameSpec job;
    // Keeps the text before the first dot: "a.txt" becomes "a.new", and "x.tar.gz" becomes
    // "x.new". There is no shown name and no error.
    job.newName = [](int, const QString& old) -> std::optional<NewName> {
        return NewName{old.section(u'.', 0, 0) + QStringLiteral(".new"), {}, Err::None};
    };
    return job;
}

// Table-driven: each row sets up one failure or clash for a.txt and states how the loop must
// react. The rows cover being counted and skipped, asking and going on or stopping, and stopping
// with a box. b.txt comes after a.txt, so bRenamed shows whether the loop went past the failure.
TEST(RenameLoopTest, ErrorPolicyByNumber)
{
    const QString clashText = QStringLiteral(u"%1a.new\rと同じ名前のファイルが存在するため\r%1a.txt\rの名前を変更することが出来ませんでした。");
    struct Case {
        const char* name;
        QStringList list;
        bool existingTarget;  // a.new is there before the run ("keep")
        int injectErrno;      // for the rename onto a.new
        bool fileDouble2;
        std::deque<MsgButton> answers;
        std::optional<NewName> ruleForA; // replaces the rule for a.txt
        bool stopped;
        int errCount;
        QString boxText; // "%1" = the folder; "" = no box
        QString boxTitle;
        int boxStyle;
        QString logged; // what follows "-> " in a.txt's entry ("%1" = the folder); "" = no entry
        bool bRenamed;
    };
    const QString generic5 = QStringLiteral(u"ｴﾗｰ番号  5 でｴﾗｰが発生しました。\rプロシージャの呼び出し、または引数が不正です。\r%1a.txt");
    const QString clashLogged = QStringLiteral("%1a.new");
    // Every failure that stops the loop is counted and logged with its
    // cause, so the run never ends as one without errors.
    const Case cases[] = {
        {"missingSourceSkipped", {"gone.txt", "b.txt"}, false, 0, false, {}, {}, false, 0, "", "", 0, "", true},
        {"clashCountedAndSkipped", {"a.txt", "b.txt"}, true, 0, true, {}, {}, false, 1, "", "", 0, clashLogged, true},
        {"clashAskedOk", {"a.txt", "b.txt"}, true, 0, false, {MsgButton::Ok}, {}, false, 1, clashText,
         QStringLiteral(u"同名ファイルの存在"), 49, clashLogged, true},
        {"clashAskedCancel", {"a.txt", "b.txt"}, true, 0, false, {MsgButton::Cancel}, {}, true, 1, clashText,
         QStringLiteral(u"同名ファイルの存在"), 49, clashLogged, false},
        {"clashShownName", {"a.txt", "b.txt"}, true, 0, false, {MsgButton::Ok},
         NewName{QStringLiteral("a.new"), QStringLiteral("a[new]"), Err::None}, false, 1,
         QStringLiteral(u"%1a[new]\rと同じ名前のファイルが存在するため\r%1a.txt\rの名前を変更することが出来ませんでした。"),
         QStringLiteral(u"同名ファイルの存在"), 49, clashLogged, true},
        {"diskFull", {"a.txt", "b.txt"}, false, ENOSPC, false, {}, {}, true, 1,
         QStringLiteral(u"%1a.txt\r\n\r\nディスクの空き容量が不足しています。\r\n\r\nディスクを交換するか、空き容量を増やして下さい。"),
         QStringLiteral(u"空き容量の不足"), 16, QStringLiteral(u"%1a.new (ディスクの空き容量が不足しています。)"), false},
        {"readOnlyDisk", {"a.txt", "b.txt"}, false, EROFS, false, {}, {}, true, 1,
         QStringLiteral(u"%1a.txt\r\n\r\nディスクがライトプロテクトされています。\r\n\r\nライトプロテクトを解除するか別のディスクを使って下さい。"),
         QStringLiteral(u"ディスクの書き込みエラー"), 16, QStringLiteral(u"%1a.new (読み取り専用のディスクです。)"), false},
        {"denied", {"a.txt", "b.txt"}, false, EACCES, false, {}, {}, true, 1,
         QStringLiteral(u"%1a.txt\r\n\r\n書き込む権限がありません。\r\n\r\nフォルダとファイルのアクセス権を確認して下さい。"),
         QStringLiteral(u"ディスクの書き込みエラー"), 16, QStringLiteral(u"%1a.new (アクセス権がありません。)"), false},
        {"accessLocal", {"a.txt", "b.txt"}, false, EIO, false, {}, {}, true, 1,
         QStringLiteral(u"ｴﾗｰ番号  75 でｴﾗｰが発生しました。\rディスクの読み書きでエラーが発生しました。\r%1a.txt"),
         QStringLiteral(u"ｴﾗｰ"), 16, QStringLiteral(u"%1a.new (ディスクの読み書きでエラーが発生しました。)"), false},
        {"badNameBeforeTouching", {"a.txt", "b.txt"}, false, 0, false, {},
         NewName{QStringLiteral("../a.new"), {}, Err::None}, true, 1,
         QStringLiteral(u"ｴﾗｰ番号  52 でｴﾗｰが発生しました。\rファイル名または番号が不正です。\r%1../a.new"), QStringLiteral(u"ｴﾗｰ"),
         16, QStringLiteral(u"%1../a.new (ファイル名または番号が不正です。)"), false},
        {"controlCharacter", {"a.txt", "b.txt"}, false, 0, false, {},
         NewName{QStringLiteral("a\nnew"), {}, Err::None}, true, 1,
         QStringLiteral(u"ｴﾗｰ番号  52 でｴﾗｰが発生しました。\rファイル名または番号が不正です。\r%1a␊new"), QStringLiteral(u"ｴﾗｰ"),
         16, QStringLiteral(u"%1a␊new (ファイル名または番号が不正です。)"), false},
        {"ruleFailure", {"a.txt", "b.txt"}, false, 0, false, {}, NewName{QString(), {}, Err::IllegalCall}, true, 1,
         generic5, QStringLiteral(u"ｴﾗｰ"), 16, QStringLiteral(u"(プロシージャの呼び出し、または引数が不正です。)"), false},
    };
    // A fresh Fixture for each row, so files, answers, the log and the counters never carry over
    // between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const QString dir = f.dir.folder();
        f.dir.createFile(QStringLiteral("a.txt"), "A");
        f.dir.createFile(QStringLiteral("b.txt"), "B");
        if (c.existingTarget)
            f.dir.createFile(QStringLiteral("a.new"), "keep");
        // Only the renameat2 call onto a.new fails. dir already carries its separator, as the
        // "%1a.txt" texts show, so dir + "a.new" is the exact target path, and b.txt's rename runs
        // normally.
        if (c.injectErrno != 0) {
            const int err = c.injectErrno;
            f.fs.injectErrno = [dir, err](const char* call, const QString& path) {
                return (qstrcmp(call, "renameat2") == 0 && path == dir + "a.new") ? err : 0;
            };
        }
        // Answers are consumed in order by the boxes the loop shows. Rows that expect no box queue
        // none.
        f.dialogs.answers = c.answers;
        f.ctx.opts.fileDouble2 = c.fileDouble2;
        f.ctx.objList = c.list;
        RenameSpec job = toNew();
        // Wraps the plain rule so that only a.txt gets the row's NewName; every other file still
        // goes to "<base>.new".
        if (c.ruleForA) {
            const NewName forA = *c.ruleForA;
            const auto plain = job.newName;
            job.newName = [forA, plain](int i, const QString& old) -> std::optional<NewName> {
                return old == u"a.txt" ? std::optional<NewName>(forA) : plain(i, old);
            };
        }

        EXPECT_EQ(engine::runRenameLoop(f.ctx, job), c.stopped);
        EXPECT_EQ(f.ctx.errCount, c.errCount);
        if (c.boxText.isEmpty()) {
            EXPECT_TRUE(f.dialogs.shown.isEmpty());
        } else {
            ASSERT_EQ(f.dialogs.shown.size(), 1);
            EXPECT_EQ(f.dialogs.shown[0].text, QString(c.boxText).replace(QStringLiteral("%1"), dir));
            EXPECT_EQ(f.dialogs.shown[0].title, c.boxTitle);
            EXPECT_EQ(f.dialogs.shown[0].style, c.boxStyle);
        }
        // An entry is the old path, CR LF, a tab and "-> ", the logged text, CR LF, and a blank CR
        // LF line. For ruleFailure it reads "<dir>a.txt\r\n\t-> (…)\r\n\r\n".
        const QByteArray entry =
            (dir + "a.txt\r\n\t-> " + QString(c.logged).replace(QStringLiteral("%1"), dir) + "\r\n\r\n").toUtf8();
        EXPECT_EQ(f.logBytes(), c.logged.isEmpty() ? kLogHeader : kLogHeader + entry);
        // Nothing is ever replaced, and a file that failed keeps its name.
        EXPECT_EQ(f.dir.read(QStringLiteral("a.txt")), QByteArray("A"));
        EXPECT_EQ(f.dir.read(QStringLiteral("a.new")), c.existingTarget ? QByteArray("keep") : QByteArray());
        EXPECT_EQ(f.dir.read(QStringLiteral("b.new")), c.bRenamed ? QByteArray("B") : QByteArray());
        EXPECT_EQ(f.dir.exists(QStringLiteral("b.txt")), !c.bRenamed);
        EXPECT_EQ(f.ctx.loopCompleted, !c.stopped);
        // A stop leaves the progress and the lists as they are.
        EXPECT_EQ(f.host.workListCleared, c.stopped ? 0 : 1);
        // With two entries walked to the end, progress reads 1, 2 and is then reset to 0. A
        // stopped loop makes no progress calls at all.
        EXPECT_EQ(f.host.progressValues, c.stopped ? QList<int>{} : (QList<int>{1, 2, 0}));
    }
}

// The cancel flag is set while file 5 is handled, but it is read only at every twentieth entry.
// The first read after the set is at i = 20, so f00 to f19 are renamed and f20 is untouched. The
// loop stops with the progress left at 20 and the flag cleared after the abort box.
TEST(RenameLoopTest, AbortTakesEffectAtTheNextPollOfTwenty)
{
    Fixture f;
    QStringList list;
    for (int i = 0; i < 25; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        f.dir.createFile(name, "x");
        list.append(name);
    }
    f.ctx.objList = list;
    RenameSpec job = toNew();
    const auto plain = job.newName;
    // Captures the fixture by reference, so the flag is set on the same context the loop polls.
    job.newName = [&f, plain](int i, const QString& old) {
        if (i == 5)
            f.ctx.gCancel = true; // pressed while file 5 is handled
        return plain(i, old);
    };

    EXPECT_TRUE(engine::runRenameLoop(f.ctx, job));

    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral(u"ユーザーによって中止されました。"));
    EXPECT_EQ(f.dialogs.shown[0].title, QStringLiteral(u"作業の中止"));
    EXPECT_EQ(f.dialogs.shown[0].style, 48);
    EXPECT_FALSE(f.ctx.gCancel);
    EXPECT_TRUE(f.dir.exists(QStringLiteral("f19.new")));
    EXPECT_TRUE(f.dir.exists(QStringLiteral("f20.txt")));
    EXPECT_FALSE(f.dir.exists(QStringLiteral("f20.new")));
    // One pause before the loop, then at i = 0 and i = 20.
    EXPECT_EQ(f.host.pumps, 3);
    EXPECT_EQ(f.host.progressValue, 20);
    EXPECT_EQ(f.host.workListCleared, 0);
    EXPECT_EQ(f.host.fileListRefreshed, 0);
    EXPECT_FALSE(f.ctx.loopCompleted);
}

// With no entries, the loop still counts as completed. The progress maximum and value are both 0,
// the lists are cleared and refreshed once, and the status is shown once. The fake clock never
// moves, so the start and end times are both 7.5.
TEST(RenameLoopTest, EmptyListCompletesAndResets)
{
    Fixture f;
    f.clock.seconds = 7.5;
    RenameSpec job = toNew();
    job.showChangingStatus = true;

    EXPECT_FALSE(engine::runRenameLoop(f.ctx, job));

    EXPECT_EQ(f.host.progressMax, 0);
    EXPECT_EQ(f.host.progressValues, QList<int>{0});
    EXPECT_EQ(f.host.workListCleared, 1);
    EXPECT_EQ(f.host.fileListRefreshed, 1);
    EXPECT_EQ(f.host.statusLog, QStringList{QStringLiteral(u"1:変更中...")});
    EXPECT_EQ(f.ctx.startTime, 7.5);
    EXPECT_EQ(f.ctx.endTime, 7.5);
    EXPECT_TRUE(f.ctx.loopCompleted);
    // After the run, the context's folder is folder(), which differs from the dir.path() the
    // Fixture gave it.
    EXPECT_EQ(f.ctx.SourceFolder, f.dir.folder());
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
}

// Entry 0 gets an empty name, entry 1 gets "..", entry 2 gets "c.", and entry 3 gets no name. Only
// "c." changes a file, and it becomes "c" with the trailing dot gone. None of these is counted or
// shown, and progress still steps through all four entries.
TEST(RenameLoopTest, NamesLeftAloneAndTrailingDots)
{
    Fixture f;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        f.dir.createFile(QString::fromUtf8(name), "x");
    f.ctx.objList = QStringList{"a.txt", "b.txt", "c.txt", "d.txt"};
    RenameSpec job;
    job.newName = [](int i, const QString&) -> std::optional<NewName> {
        switch (i) {
        case 0: return NewName{QString(), {}, Err::None};          // empty
        case 1: return NewName{QStringLiteral(".."), {}, Err::None}; // the folder above
        case 2: return NewName{QStringLiteral("c."), {}, Err::None}; // base & "." & ""
        default: return std::nullopt;
        }
    };

    EXPECT_FALSE(engine::runRenameLoop(f.ctx, job));
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
    EXPECT_EQ(f.dir.list(), (QStringList{"a.txt", "b.txt", "c", "d.txt"}));
    EXPECT_EQ(f.host.progressValues, (QList<int>{1, 2, 3, 4, 0}));
}

TEST(RenameLoopTest, CountLimitsTheEntriesWalked)
{
    Fixture f;
    f.dir.createFile(QStringLiteral("a.txt"), "A");
    f.dir.createFile(QStringLiteral("b.txt"), "B");
    f.ctx.objList = QStringList{"a.txt", "b.txt"};
    RenameSpec job = toNew();
    // count limits the walk even though objList holds two names: only a.txt is renamed, and the
    // progress maximum is 1.
    job.count = 1;
    EXPECT_FALSE(engine::runRenameLoop(f.ctx, job));
    EXPECT_EQ(f.host.progressMax, 1);
    EXPECT_EQ(f.dir.list(), (QStringList{"a.new", "b.txt"}));
}

// With the output button pressed, files are copied into outFolder and the sources stay put. An
// a.new already there counts as a clash although it has no link to the source, and the Ok answer
// lets b.txt go on. The log pairs the source path with the output path.
TEST(RenameLoopTest, OutputFolderCopiesAndTakesAnyExistingNameAsAClash)
{
    Fixture f;
    f.dir.createFile(QStringLiteral("src/a.txt"), "A");
    f.dir.createFile(QStringLiteral("src/b.txt"), "B");
    f.dir.createFile(QStringLiteral("out/a.new"), "keep");
    // file() with a closing "/" gives folder paths in the same form the message and log expect
    // before the file name.
    const QString src = f.dir.file(QStringLiteral("src/"));
    const QString out = f.dir.file(QStringLiteral("out/"));
    f.ctx.outFolder = out;
    f.ctx.outputButtonPressed = true;
    f.ctx.objList = QStringList{"a.txt", "b.txt"};
    f.dialogs.answers = {MsgButton::Ok};

    // Set after the Fixture's constructor, so the loop reads src rather than the bench folder.
    f.ctx.SourceFolder = f.dir.file(QStringLiteral("src"));
    EXPECT_FALSE(engine::runRenameLoop(f.ctx, toNew()));

    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_EQ(f.dialogs.shown[0].text,
              out + QStringLiteral(u"a.new\rと同じ名前のファイルが存在するため\r") + src
                  + QStringLiteral(u"a.txt\rの名前を変更することが出来ませんでした。"));
    EXPECT_EQ(f.ctx.errCount, 1);
    EXPECT_EQ(f.logBytes(), kLogHeader + (src + "a.txt\r\n\t-> " + out + "a.new\r\n\r\n").toUtf8());
    EXPECT_EQ(f.dir.read(QStringLiteral("out/a.new")), QByteArray("keep"));
    EXPECT_EQ(f.dir.read(QStringLiteral("out/b.new")), QByteArray("B"));
    // The sources stay where they are.
    EXPECT_EQ(f.dir.list(QStringLiteral("src")), (QStringList{"a.txt", "b.txt"}));
}

// style 0 shows a box with no choice, so no answer is queued and none is read. The clash is still
// counted and logged, and the loop goes on.
TEST(OperationLoopTest, ClashWithOkOnlyStyleCountsWithoutAChoice)
{
    Fixture f;
    engine::OperationLoop loop(f.ctx);
    loop.begin(1, false);
    engine::ClashInfo clash;
    // logOld and logNew go into the log exactly as given, and message and style go into the box.
    clash.logOld = QStringLiteral("/d/x");
    clash.logNew = QStringLiteral(u"/o/x(属性変更)");
    clash.message = QStringLiteral("m");
    clash.style = 0;
    EXPECT_EQ(loop.handleClash(clash), engine::Next::Continue);
    EXPECT_EQ(f.ctx.errCount, 1);
    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_EQ(f.dialogs.shown[0].style, 0);
    EXPECT_EQ(f.logBytes(), kLogHeader + QByteArray("/d/x\r\n\t-> /o/x(属性変更)\r\n\r\n"));
}

} // namespace
} // namespace tavil::test
