// Whole runs through the run driver that end in a failure or a cancelled
// clash: the failure is told with its real cause and names its file, the
// run is counted and logged, never shown as "ｴﾗｰ： 0件", and two runs never
// share a log.

#include "engine/operations.h"
#include "engine/rundriver.h"
#include "platform/linuxfilesystem.h"
#include "tests/common/asuser.h"
#include "tests/common/fakes.h"
#include "tests/common/scopedmount.h"
#include "tests/common/tempdir.h"
#include "tests/engine/fakedriverhost.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>

namespace tavil::test {
namespace {

using namespace Qt::StringLiterals;
using engine::Tab;
using platform::MsgButton;

const QByteArray kHeader("次の変更中にｴﾗｰが発生しました。\r\n\r\n");

// What a run left for the user to see: the boxes after the confirmation,
// the status panel and the log(s).
struct Seen {
    QStringList boxes; // "title|text"
    QString status;
    QMap<QString, QByteArray> logs; // by file name

    QByteArray serialize() const
    {
        QByteArray out;
        for (const QString& b : boxes)
            out += "box " + b.toUtf8().toBase64() + '\n';
        out += "status " + status.toUtf8().toBase64() + '\n';
        for (auto it = logs.cbegin(); it != logs.cend(); ++it)
            out += "log " + it.key().toUtf8().toBase64() + ' ' + it.value().toBase64() + '\n';
        return out;
    }
    static Seen parse(const QByteArray& text)
    {
        Seen s;
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.value(0) == "box")
                s.boxes.append(QString::fromUtf8(QByteArray::fromBase64(f.value(1))));
            else if (f.value(0) == "status")
                s.status = QString::fromUtf8(QByteArray::fromBase64(f.value(1)));
            else if (f.value(0) == "log")
                s.logs.insert(QString::fromUtf8(QByteArray::fromBase64(f.value(1))), QByteArray::fromBase64(f.value(2)));
        }
        return s;
    }
};

// One run of a tab over the files of folder, as the start button makes it,
// with logging on; the clash questions get answers.
struct DriverRun {
    DriverRun(QString folder_, QString errlog_, Tab tab_ = Tab::Kaku,
              engine::OperationParams params_ = engine::ChangeKakuParams{}, std::deque<MsgButton> answers_ = {})
        : folder(std::move(folder_)), errlog(std::move(errlog_)), tab(tab_), params(std::move(params_)),
          answers(std::move(answers_))
    {
    }

    QString folder;
    QString errlog;
    Tab tab;
    engine::OperationParams params;
    std::deque<MsgButton> answers;
    support::settings::OptionFlags opts;
    FakeClock clock;

    Seen start()
    {
        platform::LinuxFileSystem fs;
        FakeDialogs dialogs;
        FakeDriverHost host;
        host.caption = engine::tabCaption(tab);
        host.folder = folder;
        const engine::OperationParams p = params;
        host.paramsFor = [p](Tab) { return p; };
        dialogs.answers = answers;
        dialogs.answers.push_front(MsgButton::Ok); // the confirmation
        opts.logFile = true;
        engine::RunDriver driver(engine::DriverServices{fs, dialogs, clock, errlog}, host);
        driver.start(opts);

        Seen seen;
        for (qsizetype i = 1; i < dialogs.shown.size(); ++i)
            seen.boxes.append(dialogs.shown[i].title + u'|' + dialogs.shown[i].text);
        seen.status = host.run.status2;
        const QDir logs(errlog);
        for (const QString& name : logs.entryList(QDir::Files)) {
            QFile f(logs.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                seen.logs.insert(name, f.readAll());
        }
        return seen;
    }
};

engine::ChangeKakuParams toDat()
{
    engine::ChangeKakuParams p;
    p.NewExtension = u"dat"_s;
    return p;
}

QByteArray entry(const QString& from, const QString& to)
{
    return (from + u"\r\n\t-> "_s + to + u"\r\n\r\n"_s).toUtf8();
}

const QString kWriteError = u"ディスクの書き込みエラー|"_s;

// An ordinary user's run in a folder they may not write: every rename is
// refused. The box says so and names the file; the run is counted and
// logged; nothing changes on disk.
TEST(RunFailure, AFolderTheUserMayNotWriteIsToldAsSuchAndCounted)
{
    TempDir dir;
    TempDir data;
    ASSERT_EQ(::chmod(dir.root().constData(), 0755), 0); // root's: others read it, never write
    ASSERT_EQ(::chmod(data.root().constData(), 0777), 0);
    dir.createFile(u"a.txt"_s, "a");
    dir.createFile(u"b.txt"_s, "b");
    const QString errlog = data.file(u"errlog"_s);
    const std::optional<QByteArray> out = runAsOrdinaryUser([&] {
        DriverRun run{dir.path(), errlog};
        run.params = toDat();
        return run.start().serialize();
    });
    if (!out)
        GTEST_SKIP() << "the user can't be changed here (not root)";
    const Seen seen = Seen::parse(*out);

    const QString a = dir.file(u"a.txt"_s);
    EXPECT_EQ(seen.boxes, QStringList{kWriteError + a
                                      + u"\r\n\r\n書き込む権限がありません。\r\n\r\nフォルダとファイルのアクセス権を確認して下さい。"_s});
    EXPECT_EQ(seen.status, u"ｴﾗｰ： 1件 - 20030331090507.log"_s);
    EXPECT_EQ(seen.logs.value(u"20030331090507.log"_s),
              kHeader + entry(a, dir.file(u"a.dat (アクセス権がありません。)"_s)));
    EXPECT_EQ(dir.list(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
}

// A read-only file system is the one place where the disk is truly
// write-protected: that text stays, naming the file.
TEST(RunFailure, AReadOnlyDiskIsToldAsWriteProtected)
{
    TempDir dir;
    TempDir data;
    const QString card = dir.createDir(u"card"_s);
    ScopedMount mount(card);
    if (!mount.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    dir.createFile(u"card/a.txt"_s, "a");
    ASSERT_TRUE(mount.remountReadOnly());

    DriverRun run{card, data.file(u"errlog"_s)};
    run.params = toDat();
    const Seen seen = run.start();

    const QString a = card + u"/a.txt"_s;
    EXPECT_EQ(seen.boxes, QStringList{kWriteError + a
                                      + u"\r\n\r\nディスクがライトプロテクトされています。\r\n\r\n"
                                        u"ライトプロテクトを解除するか別のディスクを使って下さい。"_s});
    EXPECT_EQ(seen.status, u"ｴﾗｰ： 1件 - 20030331090507.log"_s);
    EXPECT_EQ(seen.logs.value(u"20030331090507.log"_s),
              kHeader + entry(a, card + u"/a.dat (読み取り専用のディスクです。)"_s));
    EXPECT_EQ(dir.list(u"card"_s), QStringList{u"a.txt"_s});
}

// A clash answered with キャンセル is logged and counted like one answered
// OK, on the numbering tab as on the others: the status and the log agree.
TEST(RunFailure, ACancelledClashIsInTheLogAndTheCount)
{
    engine::AddNumParams numbering; // name and number from 0: a.txt → a0.txt
    engine::FNameConvParams upper;
    upper.ConvertName = true;
    upper.NameCase = 1;
    const struct {
        const char* name;
        Tab tab;
        engine::OperationParams params;
        QStringList files;
        std::deque<MsgButton> answers;
        QStringList clashes; // old → new, by pairs
        QStringList left;
    } cases[] = {
        {"numbering", Tab::AddNum, numbering, {u"a.txt"_s, u"a0.txt"_s, u"b.txt"_s}, {MsgButton::Cancel},
         {u"a.txt"_s, u"a0.txt"_s}, {u"a.txt"_s, u"a0.txt"_s, u"b.txt"_s}},
        // a → A and b → B, both taken: OK to the first, キャンセル to the
        // second. (The log shows each name as built, its lone "." kept.)
        {"upperCase", Tab::Conv, upper, {u"A"_s, u"B"_s, u"a"_s, u"b"_s}, {MsgButton::Ok, MsgButton::Cancel},
         {u"a"_s, u"A."_s, u"b"_s, u"B."_s}, {u"A"_s, u"B"_s, u"a"_s, u"b"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir data;
        for (const QString& f : c.files)
            dir.createFile(f, f.toUtf8());
        DriverRun run{dir.path(), data.file(u"errlog"_s), c.tab, c.params, c.answers};
        const Seen seen = run.start();

        QByteArray log = kHeader;
        for (qsizetype i = 0; i + 1 < c.clashes.size(); i += 2)
            log += entry(dir.file(c.clashes[i]), dir.file(c.clashes[i + 1]));
        const qsizetype count = c.clashes.size() / 2;
        EXPECT_EQ(seen.boxes.size(), c.answers.size());
        EXPECT_EQ(seen.status, u"ｴﾗｰ： %1件 - 20030331090507.log"_s.arg(count));
        EXPECT_EQ(QString::fromUtf8(seen.logs.value(u"20030331090507.log"_s)), QString::fromUtf8(log));
        EXPECT_EQ(dir.list(), c.left);
        for (const QString& f : c.left)
            EXPECT_EQ(dir.read(f), f.toUtf8());
    }
}

// Two runs started in the same second: the second log gets a name of its
// own, and the first keeps its entries.
TEST(RunFailure, TwoRunsInOneSecondKeepTwoLogs)
{
    TempDir dir;
    TempDir data;
    const QString errlog = data.file(u"errlog"_s);
    Seen seen;
    for (const char* file : {"a", "b"}) {
        const QString name = QString::fromLatin1(file);
        dir.createFile(name + u".txt"_s, "x");
        dir.createFile(name + u".dat"_s, "taken");
        DriverRun run{dir.path(), errlog}; // the same clock: the same second
        run.params = toDat();
        run.opts.fileDouble2 = true;
        seen = run.start();
        QFile::remove(dir.file(name + u".txt"_s)); // the next run meets only its own clash
    }
    EXPECT_EQ(seen.status, u"ｴﾗｰ： 1件 - 20030331090507-2.log"_s);
    EXPECT_EQ(seen.logs.keys(), (QStringList{u"20030331090507-2.log"_s, u"20030331090507.log"_s}));
    EXPECT_EQ(seen.logs.value(u"20030331090507.log"_s), kHeader + entry(dir.file(u"a.txt"_s), dir.file(u"a.dat"_s)));
    EXPECT_EQ(seen.logs.value(u"20030331090507-2.log"_s), kHeader + entry(dir.file(u"b.txt"_s), dir.file(u"b.dat"_s)));
}

} // namespace
} // namespace tavil::test
