// Where a file system's limits meet the program: a new name the disk won't
// hold is a bad name, told apart from a file or folder that has gone; a
// folder deeper than a whole path can name is reached all the same.

#include "platform/linuxfilesystem.h"
#include "tests/common/faults.h"
#include "tests/common/fsprobe.h"
#include "tests/common/tempdir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavil::test {
namespace {

using platform::Err;
using platform::FsStatus;

// The disk's answer to a new name, real or put in through the seam as the
// kernel's FAT driver gives it, and what else is gone by then.
TEST(RefusedNameTest, TheDiskRefusingANameIsABadNameNotAMissingFile)
{
    struct Case {
        const char* name;
        QString newName;
        // Through the seam, the answers of the rename calls, as a card's
        // driver gives them: renameat2, then link, then the plain rename
        // (none: the real answer).
        QList<int> answers;
        std::function<void(TempDir& d)> meanwhile; // before the last answer
        Err err;
        bool hasReason;
    };
    // A driver without RENAME_NOREPLACE and without links: the plain
    // rename's answer is what tells.
    const auto card = [](int last) { return QList<int>{EINVAL, EPERM, last}; };
    const Case cases[] = {
        {"characterOnFat", QStringLiteral("a:b.txt"), card(EINVAL), nullptr, Err::BadName, true},
        {"characterOnExfatFuse", QStringLiteral("a?b.txt"), card(ENOENT), nullptr, Err::BadName, true},
        {"tooLong", QString(256, u'x'), {}, nullptr, Err::BadName, true},
        {"sourceGone", QStringLiteral("b.txt"), card(ENOENT),
         [](TempDir& d) { QFile::remove(d.file(QStringLiteral("a.txt"))); }, Err::NotFound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const QString a = d.createFile(QStringLiteral("a.txt"), "a");
        Faults faults;
        faults.rule = [&](const QString& call, const QString&) {
            const qsizetype i = call == u"renameat2" ? 0 : call == u"link" ? 1 : call == u"rename" ? 2 : -1;
            if (i < 0 || i >= c.answers.size())
                return 0;
            if (i == c.answers.size() - 1 && c.meanwhile)
                c.meanwhile(d);
            return c.answers[i];
        };
        platform::LinuxFileSystem fs;
        fs.injectErrno = faults.injector();
        const FsStatus st = fs.rename(a, d.file(c.newName));
        EXPECT_EQ(st.err, c.err);
        EXPECT_EQ(!platform::refusedNameReason(st).isEmpty(), c.hasReason);
        EXPECT_FALSE(QFile::exists(d.file(c.newName)));
    }

    // A folder or a copy under a name too long is the same.
    TempDir d;
    platform::LinuxFileSystem fs;
    const QString a = d.createFile(QStringLiteral("a.txt"), "a");
    EXPECT_EQ(fs.makeDir(d.file(QString(256, u'y'))).err, Err::BadName);
    EXPECT_EQ(fs.copy(a, d.file(QString(256, u'z'))).err, Err::BadName);
    // A folder that has gone is not a bad name.
    EXPECT_EQ(fs.makeDir(d.file(QStringLiteral("gone/new"))).err, Err::NoPath);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("a.txt")});
}

// 70 folders of 60 bytes: the deepest is far past PATH_MAX. Every call the
// runs make reaches it by its whole path.
TEST(DeepPathTest, FolderPastAWholePathIsReached)
{
    TempDir d;
    const QByteArray part(60, 'p');
    QString deep = d.path();
    for (int i = 0; i < 70; ++i)
        deep += u'/' + QString::fromLatin1(part);
    ASSERT_TRUE(makeChain(d.path(), part, 70, "a.txt"));
    ASSERT_GT(native(deep).size(), 4096);
    platform::LinuxFileSystem fs;
    EXPECT_TRUE(fs.folderId(deep).valid);
    EXPECT_TRUE(fs.stat(deep + QStringLiteral("/a.txt")).isRegular);
    QList<platform::DirEntry> entries;
    ASSERT_TRUE(fs.listDir(deep + u'/', &entries).ok());
    ASSERT_EQ(entries.size(), 1); // the deepest folder holds only its file
    EXPECT_EQ(entries[0].name, QStringLiteral("a.txt"));
    EXPECT_TRUE(fs.rename(deep + QStringLiteral("/a.txt"), deep + QStringLiteral("/b.txt")).ok());
    {
        const platform::FolderHold hold = fs.holdFolder(deep);
        EXPECT_TRUE(hold);
        EXPECT_TRUE(fs.copy(deep + QStringLiteral("/b.txt"), deep + QStringLiteral("/c.txt")).ok());
    }
    EXPECT_TRUE(fs.makeDir(deep + QStringLiteral("/new")).ok());
    EXPECT_FALSE(fs.exists(deep + QStringLiteral("/a.txt")));
    EXPECT_TRUE(fs.exists(deep + QStringLiteral("/b.txt")));
    EXPECT_TRUE(fs.exists(deep + QStringLiteral("/c.txt")));
    EXPECT_TRUE(fs.stat(deep + QStringLiteral("/new")).isDir);
    // A part on the way that has gone is a missing folder.
    EXPECT_EQ(fs.makeDir(deep + QStringLiteral("/gone/new")).err, Err::NoPath);

    // Taken away a folder at a time, as no path reaches the bottom.
    for (int depth = 70; depth > 0; --depth) {
        QString folder = d.path();
        for (int i = 0; i < depth; ++i)
            folder += u'/' + QString::fromLatin1(part);
        QList<platform::DirEntry> inside;
        ASSERT_TRUE(fs.listDir(folder + u'/', &inside).ok());
        for (const platform::DirEntry& e : std::as_const(inside))
            ASSERT_TRUE(fs.remove(folder + u'/' + e.name).ok()) << e.name.toStdString();
    }
}

} // namespace
} // namespace tavil::test
