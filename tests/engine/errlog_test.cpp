/*
 * Tests the error log file and the error dialogs of the engine. ErrorLog is opened in a folder
 * under a file name, takes pairs of paths through writeEntry, and is closed with or without
 * removal; the tests read the exact bytes back from a temporary folder. PrintErrlog writes through
 * the log held by a RunContext, and genericErrorText and ErrMsg choose the text, title and style
 * of a dialog from the error kind, the system errno and whether a path lies under a network
 * prefix. Each test builds its own TempDir or fake context, so no state passes between tests.
 */
#include "engine/errlog.h"
#include "engine/errmsg.h"
#include "engine/runcontext.h"
#include "tests/common/fakes.h"
#include "tests/common/tempdir.h"
#include "tests/engine/mapfs.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tavil::test {
namespace {

using engine::ErrorLog;
using namespace Qt::StringLiterals;

TEST(ErrorLogTest, WritesHeaderAndEntriesAsExactBytes)
{
    TempDir tmp;
    ErrorLog log;
    // The folder is empty, so open keeps the given name as it is.
    ASSERT_TRUE(log.open(tmp.path(), QStringLiteral("20030331090507.log")));
    log.writeEntry(QStringLiteral("/data/a.txt"), QStringLiteral("/data/b.txt"));
    log.writeEntry(QStringLiteral(u"/data/写真.jpg"), QStringLiteral(u"/out/写真(属性変更)"));
    // The bytes are read only after close(false), which keeps the file.
    log.close(false);

    // The header is followed by a blank line. Each entry is the source path, then a line with a
    // tab and "-> " before the target, then a blank line, all with CRLF endings. Non-ASCII paths
    // come out byte for byte as in the literal.
    EXPECT_EQ(tmp.read(QStringLiteral("20030331090507.log")),
              QByteArray("次の変更中にｴﾗｰが発生しました。\r\n\r\n"
                         "/data/a.txt\r\n\t-> /data/b.txt\r\n\r\n"
                         "/data/写真.jpg\r\n\t-> /out/写真(属性変更)\r\n\r\n"));
}

TEST(ErrorLogTest, MakesMissingFolderAndNeverEmptiesAnOldLog)
{
    TempDir tmp;
    // None of these three folder levels exists yet, so open has to create all of them.
    const QString folder = tmp.file(QStringLiteral("share/Tavil/errlog"));
    // This makes the "old" folder and a log that already holds text, which the second half of the
    // test must not touch.
    tmp.createFile(QStringLiteral("old/x.log"), "stale entry\r\n");
    {
        ErrorLog log;
        ASSERT_TRUE(log.open(folder, QStringLiteral("x.log")));
        // fileName reports the name actually used, which is unchanged here because nothing was in
        // the way.
        EXPECT_EQ(log.fileName(), QStringLiteral("x.log"));
        log.close(false);
    }
    // A log closed without entries holds only the header and its blank line.
    EXPECT_EQ(tmp.read(QStringLiteral("share/Tavil/errlog/x.log")),
              QByteArray("次の変更中にｴﾗｰが発生しました。\r\n\r\n"));

    // A log of that name (another run of the same second) is left as it is,
    // and so is a link put at the name; the new log takes the next number.
    ASSERT_EQ(::symlink("x.log", QFile::encodeName(tmp.file(QStringLiteral("old/x-2.log"))).constData()), 0);
    ErrorLog again;
    // Both x.log and the link x-2.log take a name, so open has to step past them.
    ASSERT_TRUE(again.open(tmp.file(QStringLiteral("old")), QStringLiteral("x.log")));
    // The number goes before the extension, and 2 is taken by the link, so the first free name is
    // x-3.log.
    EXPECT_EQ(again.fileName(), QStringLiteral("x-3.log"));
    again.close(false);
    // The old log is neither truncated nor appended to. Since the link points at x.log, this also
    // shows nothing was written through the link.
    EXPECT_EQ(tmp.read(QStringLiteral("old/x.log")), QByteArray("stale entry\r\n"));
    EXPECT_EQ(tmp.read(QStringLiteral("old/x-3.log")), QByteArray("次の変更中にｴﾗｰが発生しました。\r\n\r\n"));
}

TEST(ErrorLogTest, RefusesWhenTheFolderIsAFileAndLeavesItAlone)
{
    TempDir tmp;
    // A regular file sits where the log folder should be.
    tmp.createFile(QStringLiteral("errlog"), "not a folder");
    ErrorLog log;
    // open must fail rather than replace the file or make a folder beside it.
    EXPECT_FALSE(log.open(tmp.file(QStringLiteral("errlog")), QStringLiteral("x.log")));
    // A failed open leaves the log closed.
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(tmp.read(QStringLiteral("errlog")), QByteArray("not a folder"));
}

TEST(ErrorLogTest, CloseWithRemoveDeletesOnlyAnOpenLog)
{
    TempDir tmp;
    ErrorLog log;
    ASSERT_TRUE(log.open(tmp.path(), QStringLiteral("a.log")));
    // close(true) removes the file it wrote.
    log.close(true);
    EXPECT_FALSE(tmp.exists(QStringLiteral("a.log")));

    // Closing twice must not delete a file of the same name made meanwhile.
    tmp.createFile(QStringLiteral("a.log"), "kept");
    // The log is already closed, so this call must do nothing. Removal depends on the log being
    // open, not on a file of that name existing.
    log.close(true);
    EXPECT_EQ(tmp.read(QStringLiteral("a.log")), QByteArray("kept"));
}

// Binds a RunContext to fakes held by the same struct. ctx is declared last so that the members it
// refers to are built before it.
struct LogContext {
    MapFs fs;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeHost host;
    engine::RunContext ctx{.fs = fs, .dialogs = dialogs, .clock = clock, .host = host};
};

// The three calls differ in one condition each: logging off, logging on, and no log at all.
TEST(PrintErrlogTest, WritesOnlyWhenLoggingIsOnAndTheLogIsOpen)
{
    TempDir tmp;
    ErrorLog log;
    ASSERT_TRUE(log.open(tmp.path(), QStringLiteral("p.log")));
    LogContext c;
    c.ctx.log = &log;

    // The log is open but logging is off, so nothing is written.
    c.ctx.opts.logFile = false;
    engine::PrintErrlog(c.ctx, QStringLiteral("/d/off"), QStringLiteral("/d/off2"));
    c.ctx.opts.logFile = true;
    engine::PrintErrlog(c.ctx, QStringLiteral("/d/on"), QStringLiteral("/d/on2"));
    // Logging is on but there is no log, so the call must write nowhere.
    c.ctx.log = nullptr;
    engine::PrintErrlog(c.ctx, QStringLiteral("/d/none"), QStringLiteral("/d/none2"));
    log.close(false);

    // Only the middle call's entry follows the header.
    EXPECT_EQ(tmp.read(QStringLiteral("p.log")),
              QByteArray("次の変更中にｴﾗｰが発生しました。\r\n\r\n/d/on\r\n\t-> /d/on2\r\n\r\n"));
}

// The number is formatted with room for a sign. A positive number gets a blank in that place, so 5
// shows two blanks before the digit while -1 shows one. A CR then separates the text for that
// number.
TEST(GenericErrorTextTest, NumberCarriesItsOwnLeadingBlank)
{
    EXPECT_EQ(engine::genericErrorText(5),
              QStringLiteral(u"ｴﾗｰ番号  5 でｴﾗｰが発生しました。\rプロシージャの呼び出し、または引数が不正です。"));
    EXPECT_EQ(engine::genericErrorText(76),
              QStringLiteral(u"ｴﾗｰ番号  76 でｴﾗｰが発生しました。\rパスが見つかりません。"));
    // Only the prefix is checked for -1; the text after the CR is left open.
    EXPECT_TRUE(engine::genericErrorText(-1).startsWith(QStringLiteral(u"ｴﾗｰ番号 -1 でｴﾗｰが発生しました。\r")));
}

TEST(ErrMsgTest, MessagesByNumberAndPlace)
{
    struct Case {
        const char* name;
        platform::Err err;
        int sysErrno;
        QString dirPath;
        QString outFolder;
        QString filePath;
        QString text; // "" = no message
        QString title;
    };
    // Texts shared by several cases. A case's expected text is the named path (the file when one
    // is given, else the folder), then CRLF CRLF, then one of these.
    const QString network = QStringLiteral(u"ネットワーク アクセスは拒否されました。アクセス権があるかどうか確認して下さい。");
    const QString writeProtected =
        QStringLiteral(u"ディスクがライトプロテクトされています。\r\n\r\nライトプロテクトを解除するか別のディスクを使って下さい。");
    const QString noPermission =
        QStringLiteral(u"書き込む権限がありません。\r\n\r\nフォルダとファイルのアクセス権を確認して下さい。");
    const QString writeError = QStringLiteral(u"ディスクの書き込みエラー");
    // For Denied the errno picks the text: 0 and EROFS give the write-protection text, EACCES and
    // EPERM the permission text, ETXTBSY the busy text. Access gives the numbered generic text
    // with the errno's cause and the path after a CR, unless the folder or the output folder is
    // under /net/. NotFound shows nothing.
    const Case cases[] = {
        {"diskFull", platform::Err::DiskFull, 0, "/local/", "", "",
         QStringLiteral(u"/local/\r\n\r\nディスクの空き容量が不足しています。\r\n\r\nディスクを交換するか、空き容量を増やして下さい。"),
         QStringLiteral(u"空き容量の不足")},
        // Write protection is told only where it is true; the file is named
        // where it is known, else the folder.
        {"deniedUnknownCause", platform::Err::Denied, 0, "/local/", "", "", u"/local/\r\n\r\n"_s + writeProtected,
         writeError},
        {"readOnlyFileSystem", platform::Err::Denied, EROFS, "/local/", "", "/local/a.txt",
         u"/local/a.txt\r\n\r\n"_s + writeProtected, writeError},
        {"permissionDenied", platform::Err::Denied, EACCES, "/local/", "", "/local/a.txt",
         u"/local/a.txt\r\n\r\n"_s + noPermission, writeError},
        {"notPermitted", platform::Err::Denied, EPERM, "/local/", "", "", u"/local/\r\n\r\n"_s + noPermission,
         writeError},
        {"busyProgram", platform::Err::Denied, ETXTBSY, "/local/", "", "/local/run",
         QStringLiteral(u"/local/run\r\n\r\nファイルは実行中のため使用中です。"), writeError},
        {"accessLocal", platform::Err::Access, 0, "/local/", "/local/out/", "",
         QStringLiteral(u"ｴﾗｰ番号  75 でｴﾗｰが発生しました。\rパス名が無効です。\r/local/"), QStringLiteral(u"ｴﾗｰ")},
        {"accessWithItsCause", platform::Err::Access, EBUSY, "/local/", "", "/local/a.txt",
         QStringLiteral(u"ｴﾗｰ番号  75 でｴﾗｰが発生しました。\r使用中か、マウントされています。\r/local/a.txt"),
         QStringLiteral(u"ｴﾗｰ")},
        {"accessNetworkFolder", platform::Err::Access, 0, "/net/share/", "", "", network, QStringLiteral(u"アクセスエラー")},
        {"accessNetworkOutput", platform::Err::Access, 0, "/local/", "/net/out/", "", network,
         QStringLiteral(u"アクセスエラー")},
        {"otherNumber", platform::Err::NotFound, 0, "/local/", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogContext lc;
        // Only paths starting with this prefix count as network paths. The two network cases match
        // it through the folder and through the output folder respectively.
        lc.fs.network = {QStringLiteral("/net/")};
        lc.ctx.outFolder = c.outFolder;
        // FsStatus pairs the error kind with the system errno that ErrMsg uses to choose between
        // texts.
        engine::ErrMsg(lc.ctx, platform::FsStatus{c.err, c.sysErrno}, c.dirPath, c.filePath);
        // An empty expected text means ErrMsg must show no dialog at all.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(lc.dialogs.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(lc.dialogs.shown.size(), 1);
        EXPECT_EQ(lc.dialogs.shown[0].text, c.text);
        EXPECT_EQ(lc.dialogs.shown[0].title, c.title);
        EXPECT_EQ(lc.dialogs.shown[0].style, 16);
    }
}

} // namespace
} // namespace tavil::test
