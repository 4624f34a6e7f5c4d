/*
 * Runs LinuxFileSystem against a real temporary folder, with its calls routed through an injected
 * errno rule so that tests can force failures and platform gaps a real disk rarely shows: no
 * RENAME_NOREPLACE, no hard links, no user extended attributes, threads that cannot start. A
 * fixture builds a fresh TempDir, a Faults recorder and the file system object, and wires the
 * recorder's injector in before each test body runs. Small helpers reach the disk with raw POSIX
 * calls (lstat, getxattr, setxattr, utimensat, link) to set up states and check results apart from
 * the code under test. The tests cover rename, copy, move, existence, removal, trash, listing, the
 * stored DOS attribute blob and timestamps, and most check both the returned status number and
 * what is left on disk.
 */
#include "platform/dosattrib.h"
#include "platform/linuxfilesystem.h"
#include "tests/common/datahomeguard.h"
#include "tests/common/faults.h"
#include "tests/common/tempdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <functional>
#include <thread>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::platform;
using tavil::test::DataHomeGuard;
using tavil::test::Faults;
using tavil::test::TempDir;

namespace {

// QFile::encodeName gives the local 8-bit file name encoding Qt uses, which raw calls need for
// names such as 写真.jpg.
QByteArray nat(const QString& path)
{
    return QFile::encodeName(path);
}

// Reports whether this folder's file system takes user.* extended attributes, by setting one on a
// scratch file; tests that depend on stored attributes skip or narrow their checks when it is
// false.
bool userXattrsWork(const QString& folder)
{
    const QString probe = folder + "/.xattr-probe";
    QFile f(probe);
    // A probe file that cannot be made counts as no attribute support rather than as a test
    // failure.
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    // Calls setxattr directly, not through the file system object, so the injected rule plays no
    // part in the answer.
    const bool works = ::setxattr(nat(probe).constData(), "user.probe", "1", 1, 0) == 0;
    // The probe is removed whether or not the attribute was set, so later dir.list() checks never
    // see it.
    QFile::remove(probe);
    return works;
}

// Reads user.DOSATTRIB with a raw call; any error, a missing attribute or a value longer than the
// 256-byte buffer (ERANGE) all give an empty array.
QByteArray dosAttrib(const QString& path)
{
    char buffer[256];
    const ssize_t n = ::getxattr(nat(path).constData(), "user.DOSATTRIB", buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, n);
}

// Being a fatal gtest assertion inside a void helper, a failure here ends only this helper; the
// calling test carries on.
void setDosAttrib(const QString& path, const QByteArray& blob)
{
    ASSERT_EQ(::setxattr(nat(path).constData(), "user.DOSATTRIB", blob.constData(), size_t(blob.size()), 0), 0);
}

// lstat does not follow a symlink; errors are ignored, so a missing path yields the zero-filled
// struct, e.g. st_nlink 0.
struct stat lstatOf(const QString& path)
{
    struct stat st {};
    ::lstat(nat(path).constData(), &st);
    return st;
}

// ts[0] is the access time and ts[1] the modification time; flags 0 follows symlinks, and
// nanoseconds are kept so tests can check sub-second precision.
void setTimes(const QString& path, time_t atime, long ansec, time_t mtime, long mnsec)
{
    const struct timespec ts[2] = {{atime, ansec}, {mtime, mnsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, nat(path).constData(), ts, 0), 0);
}

// Shared fixture for every test below; each test gets its own folder, recorder and file system
// object.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // From here on each call the object routes through injectErrno consults faults.rule, which
        // maps the call's name and path to an errno, 0 letting the call go through.
        fs.injectErrno = faults.injector();
    }

    // Declared first, so the temporary folder exists before the other members and outlives them on
    // teardown.
    TempDir dir;
    Faults faults;
    LinuxFileSystem fs;
};

// ---------------------------------------------------------------------------
// Rename

TEST_F(FileSystemTest, RenameNeverReplacesAnExistingFile)
{
    const QString a = dir.createFile(u"a.txt"_s, "source");
    const QString b = dir.createFile(u"b.txt"_s, "target");
    // A rename onto a name already in use gives 58, the number these tests expect wherever the
    // target is taken.
    const FsStatus st = fs.rename(a, b);
    EXPECT_EQ(st.number(), 58);
    // Both files still hold their own contents: nothing was replaced or swapped.
    EXPECT_EQ(dir.read(u"a.txt"_s), "source");
    EXPECT_EQ(dir.read(u"b.txt"_s), "target");
    // Also when the new name only meets the existing one after its trailing
    // dot is dropped.
    EXPECT_EQ(fs.rename(a, b + u"."_s).number(), 58);
    // The clash through "b.txt." left b.txt untouched as well.
    EXPECT_EQ(dir.read(u"b.txt"_s), "target");
}

// A rename to the same entry, under any spelling that resolves to it, succeeds and changes
// nothing.
TEST_F(FileSystemTest, RenameToTheSamePathIsANoOp)
{
    const QString a = dir.createFile(u"写真.jpg"_s, "data");
    EXPECT_TRUE(fs.rename(a, a).ok());
    // "a. " drops its trailing dot and blank and so names the same file.
    EXPECT_TRUE(fs.rename(a, a + u". "_s).ok());
    // A "/./" in the path is another spelling of the same entry.
    EXPECT_TRUE(fs.rename(a, dir.path() + u"/./写真.jpg"_s).ok());
    // No extra name and no intermediate name is left behind.
    EXPECT_EQ(dir.list(), QStringList{u"写真.jpg"_s});
    EXPECT_EQ(dir.read(u"写真.jpg"_s), "data");
    // A missing file is not "renamed" to itself.
    EXPECT_EQ(fs.rename(dir.file(u"gone"_s), dir.file(u"gone"_s)).number(), 53);
}

// Trailing dots and blanks are stripped from the new name, also when they alternate as in "next .
// .".
TEST_F(FileSystemTest, RenameDropsTrailingDotsAndBlanks)
{
    const QString a = dir.createFile(u"a.txt"_s, "x");
    ASSERT_TRUE(fs.rename(a, dir.file(u"base."_s)).ok());
    EXPECT_EQ(dir.list(), QStringList{u"base"_s});
    ASSERT_TRUE(fs.rename(dir.file(u"base"_s), dir.file(u"next . ."_s)).ok());
    EXPECT_EQ(dir.list(), QStringList{u"next"_s});
}

// Names with a tab, newline, carriage return or NUL, and names made only of dots and blanks, are
// refused.
TEST_F(FileSystemTest, RenameRefusesUnusableNames)
{
    const QString a = dir.createFile(u"a.txt"_s, "x");
    const QString bad[] = {
        dir.file(u"x\ty"_s), dir.file(u"x\ny"_s), dir.file(u"x\ry"_s), dir.file(u"x"_s + QChar(0) + u"y"_s),
        dir.file(u"."_s),    dir.file(u".."_s),   dir.file(u"..."_s),
        dir.file(u". ."_s),
    };
    for (const QString& to : bad) {
        SCOPED_TRACE(to.toStdString());
        // Each is refused with 52.
        EXPECT_EQ(fs.rename(a, to).number(), 52);
    }
    EXPECT_EQ(dir.list(), QStringList{u"a.txt"_s});
    // The refusal comes before the disk is touched: renameat2 is never called.
    EXPECT_FALSE(faults.called(u"renameat2"_s));
}

TEST_F(FileSystemTest, RenameMissingSourceOrFolder)
{
    const QString a = dir.createFile(u"a.txt"_s, "x");
    // A missing source gives 53; a missing folder on the target side gives 76.
    EXPECT_EQ(fs.rename(dir.file(u"missing"_s), dir.file(u"b"_s)).number(), 53);
    EXPECT_EQ(fs.rename(a, dir.file(u"no/such/b"_s)).number(), 76);
    // The source survives the failed attempt.
    EXPECT_EQ(dir.read(u"a.txt"_s), "x");
}

// Under POSIX, rename between two hard links of one inode does nothing and reports success, so the
// class must see the clash itself.
TEST_F(FileSystemTest, RenameOntoAnotherLinkOfTheSameFileIsAClash)
{
    const QString a = dir.createFile(u"a.txt"_s, "x");
    ASSERT_EQ(::link(nat(a).constData(), nat(dir.file(u"b.txt"_s)).constData()), 0);
    // The target is a second link to the same file, yet it counts as taken: 58.
    EXPECT_EQ(fs.rename(a, dir.file(u"b.txt"_s)).number(), 58);
    // Both links remain.
    EXPECT_EQ(dir.list(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
}

// Every way a rename reaches the disk: with RENAME_NOREPLACE; with link and
// unlink where that flag is missing; with a check and a plain rename where
// hard links are missing too.
struct RenameWay {
    // Shown in SCOPED_TRACE to tell the three runs apart.
    const char* name;
    // errno the rule forces on renameat2; 0 lets the real call run.
    int renameat2Errno;
    // errno forced on link; 0 lets the real call run.
    int linkErrno;
};
// EINVAL and ENOSYS on renameat2 both mean the flag is unavailable; adding EPERM on link removes
// hard links as well.
const RenameWay kRenameWays[] = {
    {"noReplace", 0, 0},
    {"linkAndUnlink", EINVAL, 0},
    {"checkAndRename", ENOSYS, EPERM},
};

// Only a name that the listing does not show is the same entry under
// another spelling (a case-insensitive mount); a second hard link that
// differs in case is a file of its own name here.
TEST_F(FileSystemTest, CaseOnlyRenameOntoASecondHardLinkIsAClash)
{
    // a.txt and A.TXT are two links to one inode, both shown in the listing.
    const QString lower = dir.createFile(u"a.txt"_s, "shared");
    const QString upper = dir.file(u"A.TXT"_s);
    ASSERT_EQ(::link(nat(lower).constData(), nat(upper).constData()), 0);
    for (const RenameWay& way : kRenameWays) {
        SCOPED_TRACE(way.name);
        // Each run takes the rename path its way names; the reference capture reads the current
        // loop element.
        faults.rule = [&](const QString& call, const QString&) {
            return call == u"renameat2" ? way.renameat2Errno : call == u"link" ? way.linkErrno : 0;
        };
        // All three paths report the second link as a clash.
        EXPECT_EQ(fs.rename(lower, upper).number(), 58);
        EXPECT_EQ(dir.list(), (QStringList{u"A.TXT"_s, u"a.txt"_s}));
        // st_nlink stays 2, so neither link was removed by any path.
        EXPECT_EQ(lstatOf(lower).st_nlink, 2u);
        EXPECT_EQ(lstatOf(lower).st_ino, lstatOf(upper).st_ino);
        // A plain rename is never used here, since under POSIX it would succeed silently between
        // two links of one file.
        EXPECT_FALSE(faults.called(u"rename"_s));
    }
}

// A file with a single link renamed to a different case works on every path.
TEST_F(FileSystemTest, CaseOnlyRenameOfOneFile)
{
    for (const RenameWay& way : kRenameWays) {
        SCOPED_TRACE(way.name);
        // The content is the way's name, so the read below proves the file that arrived is this
        // run's.
        const QString from = dir.createFile(u"Case.txt"_s, way.name);
        faults.rule = [&](const QString& call, const QString&) {
            return call == u"renameat2" ? way.renameat2Errno : call == u"link" ? way.linkErrno : 0;
        };
        ASSERT_TRUE(fs.rename(from, dir.file(u"CASE.TXT"_s)).ok());
        EXPECT_EQ(dir.list(), QStringList{u"CASE.TXT"_s});
        EXPECT_EQ(dir.read(u"CASE.TXT"_s), QByteArray(way.name));
        // One link only: the link-and-unlink path left no second name.
        EXPECT_EQ(lstatOf(dir.file(u"CASE.TXT"_s)).st_nlink, 1u);
        // Removed so the next run can create Case.txt again in an empty folder.
        ASSERT_EQ(::unlink(nat(dir.file(u"CASE.TXT"_s)).constData()), 0);
    }
}

// The kernel's vfat as a rename meets it: RENAME_NOREPLACE onto another
// spelling of an existing entry says EEXIST (its lookup folds case, the
// listing keeps the old spelling), and a plain rename between two spellings
// of one entry does nothing at all. Which letters a mount folds is its own
// affair: accented and full-width letters too are only a change of case.
TEST_F(FileSystemTest, CaseOnlyRenameOnACaseInsensitiveMount)
{
    // Pairs differing only by case, including accented and full-width letters.
    const struct {
        const char* name;
        QString from, to;
    } cases[] = {
        {"ascii", u"IMG_0001.JPG"_s, u"img_0001.jpg"_s},
        {"accented", u"café.jpg"_s, u"CAFÉ.jpg"_s},
        {"fullWidth", u"ａｂ.txt"_s, u"ＡＢ.txt"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString from = dir.createFile(c.from, c.name);
        const QString to = dir.file(c.to);
        // Cleared so the call count below covers only this rename.
        faults.calls.clear();
        faults.rule = [&](const QString& call, const QString& path) {
            // Emulates a case-folding lookup: renameat2 onto the new spelling fails with EEXIST
            // while the old entry still exists, and succeeds once it has gone.
            return call == u"renameat2" && path == to && QFile::exists(from) ? EEXIST : 0;
        };
        // The direct attempt is refused, so success proves the class took a detour through another
        // name.
        const FsStatus st = fs.rename(from, to);
        ASSERT_TRUE(st.ok()) << st.number();
        EXPECT_EQ(dir.list(), QStringList{c.to});
        EXPECT_EQ(dir.read(c.to), QByteArray(c.name));
        // Never the plain rename that vfat would take for a rename onto
        // itself, and the name of the program's own is gone again.
        EXPECT_FALSE(faults.called(u"rename"_s));
        // Three renameat2 calls: the refused direct one, one away from the old name, and one onto
        // the new spelling, which the rule lets through because the old name no longer exists by
        // then.
        EXPECT_EQ(faults.calls.filter(u"renameat2 "_s).size(), 3);
        // Removed so the next case starts from an empty folder.
        ASSERT_TRUE(QFile::remove(to));
    }
}

// When the entry can't take the new spelling after all, it gets its old name
// back: a second file under that spelling is a clash, a failure is told.
TEST_F(FileSystemTest, CaseOnlyRenameThatCannotFinishKeepsTheOldName)
{
    // secondStep is the errno for the final step onto the new spelling; number is the status then
    // expected.
    const struct {
        const char* name;
        int secondStep;
        int number;
    } cases[] = {
        {"newSpellingTaken", EEXIST, 58},
        {"failure", EIO, 75},
    };
    const QString from = dir.createFile(u"a.txt"_s, "keep");
    const QString to = dir.file(u"A.TXT"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only renames onto the new spelling are steered; the step away from the old name runs for
        // real.
        faults.rule = [&](const QString& call, const QString& path) {
            if (call != u"renameat2" || path != to)
                return 0;
            // While a.txt exists the answer is EEXIST, forcing the detour; afterwards the final
            // step gets the case's errno.
            return QFile::exists(from) ? EEXIST : c.secondStep;
        };
        // EEXIST at the last step gives 58 and EIO gives 75.
        EXPECT_EQ(fs.rename(from, to).number(), c.number);
        // In both cases the entry is back under a.txt and no intermediate name is left.
        EXPECT_EQ(dir.list(), QStringList{u"a.txt"_s});
        EXPECT_EQ(dir.read(u"a.txt"_s), "keep");
    }
}

// On a case-insensitive mount another file found under the new name is
// never replaced, also when two files get names that differ only in case.
TEST_F(FileSystemTest, CaseInsensitiveMountNeverReplacesAnotherFile)
{
    dir.createFile(u"a.txt"_s, "a");
    dir.createFile(u"b.txt"_s, "b");
    dir.createFile(u"c.txt"_s, "c");
    // The lookup of a name finds any entry listed under a spelling of it.
    faults.rule = [&](const QString& call, const QString& path) {
        // Only renameat2 is steered; the rest runs for real.
        if (call != u"renameat2")
            return 0;
        // wanted is the last path component.
        const QString wanted = path.mid(path.lastIndexOf(u'/') + 1);
        // The listing at call time, so names from earlier renames count too.
        const QStringList listed = dir.list();
        return std::any_of(listed.begin(), listed.end(),
                           [&](const QString& n) { return n.compare(wanted, Qt::CaseInsensitive) == 0; })
            ? EEXIST
            : 0;
    };
    // X.TXT matches nothing listed, so this rename goes through.
    ASSERT_TRUE(fs.rename(dir.file(u"a.txt"_s), dir.file(u"X.TXT"_s)).ok());
    // x.txt folds onto X.TXT, a different file, so it is a clash, not a case-only rename.
    EXPECT_EQ(fs.rename(dir.file(u"b.txt"_s), dir.file(u"x.txt"_s)).number(), 58);
    // B.TXT folds onto b.txt, another file again: 58.
    EXPECT_EQ(fs.rename(dir.file(u"c.txt"_s), dir.file(u"B.TXT"_s)).number(), 58);
    EXPECT_EQ(dir.list(), (QStringList{u"X.TXT"_s, u"b.txt"_s, u"c.txt"_s}));
    // Concatenated contents "abc" show each file kept its own data.
    EXPECT_EQ(dir.read(u"X.TXT"_s) + dir.read(u"b.txt"_s) + dir.read(u"c.txt"_s), "abc");
}

TEST_F(FileSystemTest, RenameFolders)
{
    dir.createFile(u"d/inner.txt"_s, "in");
    dir.createDir(u"taken"_s);
    // rename(2) would replace an empty folder such as "taken"; here that is a clash.
    EXPECT_EQ(fs.rename(dir.file(u"d"_s), dir.file(u"taken"_s)).number(), 58);
    // "e." becomes "e", and the folder moves with its contents.
    ASSERT_TRUE(fs.rename(dir.file(u"d"_s), dir.file(u"e."_s)).ok());
    EXPECT_EQ(dir.read(u"e/inner.txt"_s), "in");
}

// File systems without RENAME_NOREPLACE: link and unlink for files, a check
// and a rename for folders, and still never a replaced file.
TEST_F(FileSystemTest, RenameWithoutNoReplaceFlag)
{
    // Every renameat2 fails with EINVAL, pushing files onto link and unlink.
    faults.rule = [](const QString& call, const QString&) { return call == u"renameat2" ? EINVAL : 0; };
    const QString a = dir.createFile(u"a.txt"_s, "source");
    const QString b = dir.createFile(u"b.txt"_s, "target");
    // The fallback still refuses a name in use.
    EXPECT_EQ(fs.rename(a, b).number(), 58);
    EXPECT_EQ(dir.read(u"a.txt"_s), "source");
    EXPECT_EQ(dir.read(u"b.txt"_s), "target");

    // The trailing dot is dropped on this path too.
    ASSERT_TRUE(fs.rename(a, dir.file(u"c.txt."_s)).ok());
    EXPECT_TRUE(faults.called(u"link"_s));
    EXPECT_EQ(dir.list(), (QStringList{u"b.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(dir.read(u"c.txt"_s), "source");
    // One link left: the old name was unlinked after the new link was made.
    EXPECT_EQ(lstatOf(dir.file(u"c.txt"_s)).st_nlink, 1u);

    dir.createFile(u"d/inner"_s, "in");
    // Folders cannot take the link path; a folder onto an existing file is still refused with 58.
    EXPECT_EQ(fs.rename(dir.file(u"d"_s), b).number(), 58);
    ASSERT_TRUE(fs.rename(dir.file(u"d"_s), dir.file(u"e"_s)).ok());
    EXPECT_EQ(dir.read(u"e/inner"_s), "in");
    // The file that blocked the folder is untouched.
    EXPECT_EQ(dir.read(u"b.txt"_s), "target");
}

TEST_F(FileSystemTest, RenameWithoutNoReplaceOrLinks)
{
    // ENOSYS plus EPERM leaves only a check followed by a plain rename.
    faults.rule = [](const QString& call, const QString&) {
        return call == u"renameat2" ? ENOSYS : call == u"link" ? EPERM : 0;
    };
    const QString a = dir.createFile(u"a.txt"_s, "source");
    const QString b = dir.createFile(u"b.txt"_s, "target");
    // The check finds b.txt taken and refuses before renaming.
    EXPECT_EQ(fs.rename(a, b).number(), 58);
    EXPECT_EQ(dir.read(u"b.txt"_s), "target");
    ASSERT_TRUE(fs.rename(a, dir.file(u"c.txt"_s)).ok());
    EXPECT_EQ(dir.list(), (QStringList{u"b.txt"_s, u"c.txt"_s}));
}

// Without RENAME_NOREPLACE and hard links, a name taken by another program
// after this one found it free is still never replaced: the file or folder
// made there first stays, and the rename is a clash.
TEST_F(FileSystemTest, RenameWithoutNoReplaceOrLinksLosesNoRace)
{
    // Runs once for a file and once for a folder as the source.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        const QString from = folder ? dir.createDir(u"from"_s) : dir.createFile(u"from"_s, "mine");
        const QString to = dir.file(u"to"_s);
        bool madeByTheOther = false;
        // Rules for renameat2 and link come first, so every other call on `to` reaches the race
        // branch.
        faults.rule = [&](const QString& call, const QString& path) {
            if (call == u"renameat2")
                return ENOSYS;
            if (call == u"link")
                return EPERM;
            // The other program gets there just before this one's next step.
            if (path == to && !madeByTheOther) {
                madeByTheOther = true;
                dir.createFile(u"to"_s, "theirs");
            }
            return 0;
        };
        // The name taken after the check is not overwritten: the move reports 58.
        EXPECT_EQ(fs.rename(from, to).number(), 58);
        // Confirms the race was really staged.
        EXPECT_TRUE(madeByTheOther);
        EXPECT_EQ(dir.read(u"to"_s), "theirs");
        // The source stays where it was.
        EXPECT_EQ(dir.list(), (QStringList{u"from"_s, u"to"_s}));
        // Both names removed so the second run starts from an empty folder.
        ASSERT_TRUE(QFile::remove(to));
        ASSERT_TRUE(folder ? QDir(from).removeRecursively() : QFile::remove(from));
    }
}

// The name reserved for a move that then fails is given up again.
TEST_F(FileSystemTest, RenameWithoutNoReplaceOrLinksFailingLeavesNothing)
{
    const QString file = dir.createFile(u"a.txt"_s, "a");
    const QString folder = dir.createDir(u"d"_s);
    faults.rule = [](const QString& call, const QString&) {
        // EINVAL and EPERM force the check-and-rename path, then the plain rename itself fails
        // with EIO.
        return call == u"renameat2" ? EINVAL : call == u"link" ? EPERM : call == u"rename" ? EIO : 0;
    };
    // EIO gives 75 for both the file and the folder.
    EXPECT_EQ(fs.rename(file, dir.file(u"b.txt"_s)).number(), 75);
    EXPECT_EQ(fs.rename(folder, dir.file(u"e"_s)).number(), 75);
    // Neither b.txt nor e is left behind.
    EXPECT_EQ(dir.list(), (QStringList{u"a.txt"_s, u"d"_s}));
    EXPECT_EQ(dir.read(u"a.txt"_s), "a");
}

TEST_F(FileSystemTest, RenameFallbackKeepsSourceWhenOldNameCannotGo)
{
    const QString a = dir.createFile(u"a.txt"_s, "source");
    faults.rule = [&](const QString& call, const QString& path) {
        // Forces link and unlink: link works, but removing the old name fails with EACCES.
        return call == u"renameat2" ? EINVAL : (call == u"unlink" && path == a) ? EACCES : 0;
    };
    // An old name that cannot go gives 70.
    EXPECT_EQ(fs.rename(a, dir.file(u"c.txt"_s)).number(), 70);
    // The second name goes again: the file is where it was, once.
    EXPECT_EQ(dir.list(), QStringList{u"a.txt"_s});
    EXPECT_EQ(dir.read(u"a.txt"_s), "source");
    // The file is back to one link, so the new name it briefly had was unlinked again.
    EXPECT_EQ(lstatOf(a).st_nlink, 1u);
}

// ---------------------------------------------------------------------------
// Copy

TEST_F(FileSystemTest, CopyKeepsDataModeTimesAndAttributes)
{
    // 700 KiB (716800 bytes, 175 blocks of 4096) of a pattern that repeats every 251 bytes, so a
    // chunk written at a wrong offset changes the data.
    QByteArray data(700 * 1024, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 % 251);
    const QString src = dir.createFile(u"src.bin"_s, data);
    // Unusual mode bits, so the check below can see whether the mode was carried over.
    ASSERT_EQ(::chmod(nat(src).constData(), 0640), 0);
    // Odd nanoseconds, so sub-second modification time must survive the copy.
    setTimes(src, 1042622430, 5, 1049101507, 123456789);
    const bool xattrs = userXattrsWork(dir.path());
    if (xattrs) {
        ASSERT_TRUE(fs.writeAttributes(src, Attr::Hidden | Attr::System).ok());
    }

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // The target's trailing dot is dropped, so the copy lands as copy.bin.
    ASSERT_TRUE(fs.copy(src, dir.file(u"copy.bin."_s)).ok());
    const QString dst = dir.file(u"copy.bin"_s);
    const struct stat st = lstatOf(dst); // before reading it changes the access time
    EXPECT_EQ(dir.read(u"copy.bin"_s), data);
    // Only permission bits are compared; the file type bits are masked off.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1049101507);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    // Only the seconds of the access time are compared.
    EXPECT_EQ(st.st_atim.tv_sec, 1042622430);
    EXPECT_EQ(dir.list(), (QStringList{u"copy.bin"_s, u"src.bin"_s}));
    EXPECT_EQ(dir.read(u"src.bin"_s), data);

    FileTimes times;
    ASSERT_TRUE(fs.readTimes(dst, &times).ok());
    // readTimes gives a creation time even when no attributes were stored.
    ASSERT_TRUE(times.creation.isValid());
    EXPECT_GE(times.creation.toSecsSinceEpoch(), before); // a copy is created now
    if (xattrs) {
        quint32 attrs = 0;
        ASSERT_TRUE(fs.readAttributes(dst, &attrs).ok());
        EXPECT_EQ(attrs, Attr::Hidden | Attr::System);
    }
}

TEST_F(FileSystemTest, CopyOfReadOnlyFileIsReadOnly)
{
    const QString src = dir.createFile(u"ro.txt"_s, "keep");
    ASSERT_EQ(::chmod(nat(src).constData(), 0444), 0);
    // A 0444 source still yields a copy whose contents are written.
    ASSERT_TRUE(fs.copy(src, dir.file(u"ro2.txt"_s)).ok());
    // The copy ends read-only too.
    EXPECT_EQ(lstatOf(dir.file(u"ro2.txt"_s)).st_mode & 07777, 0444u);
    EXPECT_EQ(dir.read(u"ro2.txt"_s), "keep");
}

TEST_F(FileSystemTest, CopyNeverReplaces)
{
    const QString src = dir.createFile(u"a.txt"_s, "source");
    const QString dst = dir.createFile(u"b.txt"_s, "target");
    // A copy onto an existing file gives 58 and leaves its contents.
    EXPECT_EQ(fs.copy(src, dst).number(), 58);
    EXPECT_EQ(dir.read(u"b.txt"_s), "target");

    // A target that appears while the copy is written: the final link
    // refuses it and nothing of the copy stays behind.
    faults.rule = [](const QString& call, const QString&) { return call == u"linkat" ? EEXIST : 0; };
    // c.txt does not exist, so the clash comes only from the injected linkat error.
    EXPECT_EQ(fs.copy(src, dir.file(u"c.txt"_s)).number(), 58);
    EXPECT_EQ(dir.list(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(FileSystemTest, CopyFailingForSpaceLeavesNothing)
{
    const QString src = dir.createFile(u"a.txt"_s, QByteArray(1000, 'x'));
    // Every write fails with ENOSPC.
    faults.rule = [](const QString& call, const QString&) { return call == u"write" ? ENOSPC : 0; };
    const FsStatus st = fs.copy(src, dir.file(u"b.txt"_s));
    // Out of space gives 61, and the raw errno stays in sysErrno.
    EXPECT_EQ(st.number(), 61);
    EXPECT_EQ(st.sysErrno, ENOSPC);
    // No partial copy remains.
    EXPECT_EQ(dir.list(), QStringList{u"a.txt"_s});

    // A move to another file system syncs its copy before the source goes;
    // a quota met there leaves the source alone and nothing at the target.
    faults.rule = [](const QString& call, const QString&) {
        // EXDEV sends the move down the copy path; fsync then fails with EDQUOT.
        return call == u"renameat2" ? EXDEV : call == u"fsync" ? EDQUOT : 0;
    };
    // A quota failure gives 61 as well.
    EXPECT_EQ(fs.move(src, dir.file(u"b.txt"_s)).number(), 61);
    EXPECT_EQ(dir.list(), QStringList{u"a.txt"_s});
    // The source is complete: all 1000 bytes.
    EXPECT_EQ(dir.read(u"a.txt"_s).size(), 1000);
}

// Where unnamed temporary files are not supported, a hidden one is used and
// removed again on failure.
TEST_F(FileSystemTest, CopyThroughNamedTemporary)
{
    const QString src = dir.createFile(u"a.txt"_s, "data");
    // Whole-second times, so the modification time check below compares exact values.
    setTimes(src, 1042622430, 0, 1058257230, 0);
    const QString folder = dir.path();
    bool failWrite = true;
    faults.rule = [&](const QString& call, const QString& path) {
        // Refuses the open of the folder path itself with EOPNOTSUPP, the shape of an O_TMPFILE
        // open where a file system has no unnamed temporaries.
        if (call == u"open" && path == folder)
            return EOPNOTSUPP;
        // Write failures are switchable, so one rule covers both the failing and the succeeding
        // copy.
        return (failWrite && call == u"write") ? ENOSPC : 0;
    };
    EXPECT_EQ(fs.copy(src, dir.file(u"b.txt"_s)).number(), 61);
    // The hidden temporary is removed after the failed write.
    EXPECT_EQ(dir.list(), QStringList{u"a.txt"_s});

    failWrite = false;
    ASSERT_TRUE(fs.copy(src, dir.file(u"b.txt"_s)).ok());
    EXPECT_EQ(dir.list(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(dir.read(u"b.txt"_s), "data");
    // The modification time is carried over on this path too.
    EXPECT_EQ(lstatOf(dir.file(u"b.txt"_s)).st_mtim.tv_sec, 1058257230);

    // With b.txt present, the named-temporary path still refuses to replace it.
    EXPECT_EQ(fs.copy(src, dir.file(u"b.txt"_s)).number(), 58);
    // No temporary left behind from the refused copy either.
    EXPECT_EQ(dir.list(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(FileSystemTest, CopyRefusesWhatIsNotAPlainFile)
{
    const QString fifo = dir.file(u"pipe"_s);
    ASSERT_EQ(::mkfifo(nat(fifo).constData(), 0644), 0);
    // A FIFO is refused with 75.
    EXPECT_EQ(fs.copy(fifo, dir.file(u"pipe2"_s)).number(), 75); // returns: no writer needed
    dir.createDir(u"folder"_s);
    // A folder is refused with 75 as well.
    EXPECT_EQ(fs.copy(dir.file(u"folder"_s), dir.file(u"folder2"_s)).number(), 75);
    // A missing source gives 53 and a missing target folder gives 76, as for rename.
    EXPECT_EQ(fs.copy(dir.file(u"missing"_s), dir.file(u"x"_s)).number(), 53);
    const QString src = dir.createFile(u"a"_s, "x");
    EXPECT_EQ(fs.copy(src, dir.file(u"no/such/x"_s)).number(), 76);
    // None of the refused copies left a file.
    EXPECT_EQ(dir.list(), (QStringList{u"a"_s, u"folder"_s, u"pipe"_s}));
}

// A real small file system that fills up: nothing of the copy remains.
TEST_F(FileSystemTest, CopyOntoFullTmpfsLeavesNothing)
{
    const QString mnt = dir.createDir(u"mnt"_s);
    // Mounting needs privileges most test runs lack, so the test skips rather than fails.
    if (::mount("tmpfs", nat(mnt).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Unmounts at the end of the test body, before the fixture's folder is removed; MNT_DETACH
    // lets the unmount proceed even if something is still open there.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{nat(mnt)};
    // 3 MiB cannot fit on the 1 MiB tmpfs.
    const QString src = dir.createFile(u"big.bin"_s, QByteArray(3 * 1024 * 1024, 'z'));
    const FsStatus st = fs.copy(src, mnt + u"/big.bin"_s);
    // A real full disk gives 61, like the injected ENOSPC.
    EXPECT_EQ(st.number(), 61);
    EXPECT_EQ(dir.list(u"mnt"_s), QStringList());

    // And a move there fails the same way and keeps the source.
    EXPECT_EQ(fs.move(src, mnt + u"/big.bin"_s).number(), 61);
    EXPECT_EQ(dir.list(u"mnt"_s), QStringList());
    // The source keeps its full 3 MiB.
    EXPECT_EQ(lstatOf(src).st_size, 3 * 1024 * 1024);

    // A small one moves across for real.
    const QString small = dir.createFile(u"small.txt"_s, "across");
    setTimes(small, 1042622430, 0, 1049101507, 0);
    ASSERT_TRUE(fs.move(small, mnt + u"/small.txt"_s).ok());
    EXPECT_FALSE(dir.exists(u"small.txt"_s));
    EXPECT_EQ(dir.read(u"mnt/small.txt"_s), "across");
    // The modification time survives a real cross-mount move.
    EXPECT_EQ(lstatOf(mnt + u"/small.txt"_s).st_mtim.tv_sec, 1049101507);
}

// ---------------------------------------------------------------------------
// Move

TEST_F(FileSystemTest, MoveAcrossFileSystemsCopiesThenRemoves)
{
    dir.createDir(u"out"_s);
    const QString src = dir.createFile(u"a.txt"_s, "content");
    setTimes(src, 1042622430, 0, 1058257230, 0);
    const bool xattrs = userXattrsWork(dir.path());
    if (xattrs) {
        // Sets a creation time and attributes only where they can be stored, and they are checked
        // only under the same condition.
        ASSERT_TRUE(fs.writeTimes(src, QDateTime::fromSecsSinceEpoch(1049101507), {}, {}).ok());
        ASSERT_TRUE(fs.writeAttributes(src, Attr::Archive | Attr::System).ok());
    }
    // EXDEV on every renameat2 makes the move copy and then remove.
    faults.rule = [](const QString& call, const QString&) { return call == u"renameat2" ? EXDEV : 0; };
    ASSERT_TRUE(fs.move(src, dir.file(u"out/b.txt"_s)).ok());
    // The source is gone after a successful move.
    EXPECT_FALSE(dir.exists(u"a.txt"_s));
    FileTimes times;
    ASSERT_TRUE(fs.readTimes(dir.file(u"out/b.txt"_s), &times).ok());
    EXPECT_EQ(dir.read(u"out/b.txt"_s), "content");
    EXPECT_EQ(times.lastWrite.toSecsSinceEpoch(), 1058257230);
    EXPECT_EQ(times.lastAccess.toSecsSinceEpoch(), 1042622430);
    if (xattrs) {
        // Unlike a copy, whose creation time is new.
        EXPECT_EQ(times.creation.toSecsSinceEpoch(), 1049101507); // a move keeps it
        quint32 attrs = 0;
        ASSERT_TRUE(fs.readAttributes(dir.file(u"out/b.txt"_s), &attrs).ok());
        EXPECT_EQ(attrs, Attr::Archive | Attr::System);
    }
}

TEST_F(FileSystemTest, MoveKeepsSourceWhenItCannotBeRemoved)
{
    dir.createDir(u"out"_s);
    const QString src = dir.createFile(u"a.txt"_s, "content");
    // The copy to out/b.txt succeeds, but removing the source fails with EACCES.
    faults.rule = [&](const QString& call, const QString& path) {
        if (call == u"renameat2")
            return EXDEV;
        return (call == u"unlink" && path == src) ? EACCES : 0;
    };
    // 70, the same number as when rename's fallback cannot drop the old name.
    EXPECT_EQ(fs.move(src, dir.file(u"out/b.txt"_s)).number(), 70);
    EXPECT_EQ(dir.read(u"a.txt"_s), "content");
    // The copy is removed again, so the file never exists twice.
    EXPECT_EQ(dir.list(u"out"_s), QStringList());
}

TEST_F(FileSystemTest, MoveNeverReplaces)
{
    const QString src = dir.createFile(u"a.txt"_s, "source");
    const QString dst = dir.createFile(u"b.txt"_s, "target");
    // The direct path refuses the existing target with 58.
    EXPECT_EQ(fs.move(src, dst).number(), 58);
    faults.rule = [](const QString& call, const QString&) { return call == u"renameat2" ? EXDEV : 0; };
    // The copy path refuses it with 58 too.
    EXPECT_EQ(fs.move(src, dst).number(), 58);
    EXPECT_EQ(dir.read(u"a.txt"_s), "source");
    EXPECT_EQ(dir.read(u"b.txt"_s), "target");
}

// ---------------------------------------------------------------------------
// Existence, removal, folders, trash

TEST_F(FileSystemTest, ExistsAndOpenable)
{
    dir.createFile(u"file"_s, "x");
    dir.createDir(u"folder"_s);
    ASSERT_EQ(::mkfifo(nat(dir.file(u"pipe"_s)).constData(), 0644), 0);
    // A symlink to a regular file, and one to nothing.
    ASSERT_EQ(::symlink("file", nat(dir.file(u"link"_s)).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", nat(dir.file(u"dangling"_s)).constData()), 0);
    const QString ro = dir.createFile(u"readonly"_s, "x");
    // Mode 0444: openable for reading despite no write bits.
    ASSERT_EQ(::chmod(nat(ro).constData(), 0444), 0);
    const struct {
        const char* name;
        bool exists, openable;
    } cases[] = {
        {"file", true, true},    {"folder", true, false},   {"pipe", true, false},
        {"link", true, true},    {"dangling", true, false}, {"readonly", true, true},
        {"missing", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs.exists(dir.file(QString::fromLatin1(c.name))), c.exists);
        EXPECT_EQ(fs.openable(dir.file(QString::fromLatin1(c.name))), c.openable);
    }
    // An empty path does not exist.
    EXPECT_FALSE(fs.exists(QString()));
    // An embedded NUL is not cut short to the existing "file".
    EXPECT_FALSE(fs.exists(dir.file(u"file"_s + QChar(0) + u"x"_s)));

    // stat does not follow the link: it reports a symlink, not a regular file.
    const FileInfo link = fs.stat(dir.file(u"link"_s));
    EXPECT_TRUE(link.exists);
    EXPECT_TRUE(link.isSymlink);
    EXPECT_FALSE(link.isRegular);
    const FileInfo file = fs.stat(dir.file(u"file"_s));
    EXPECT_TRUE(file.isRegular);
    // One byte "x", one link.
    EXPECT_EQ(file.size, 1);
    EXPECT_EQ(file.links, 1u);
    EXPECT_TRUE(fs.stat(dir.file(u"folder"_s)).isDir);
    EXPECT_FALSE(fs.stat(dir.file(u"missing"_s)).exists);
}

TEST_F(FileSystemTest, RemoveAndMakeDir)
{
    dir.createFile(u"f"_s, "x");
    dir.createFile(u"full/inner"_s, "x");
    dir.createDir(u"empty"_s);
    EXPECT_TRUE(fs.remove(dir.file(u"f"_s)).ok());
    EXPECT_TRUE(fs.remove(dir.file(u"empty"_s)).ok());
    // A non-empty folder is refused with 58.
    EXPECT_EQ(fs.remove(dir.file(u"full"_s)).number(), 58);
    // Removing again reports the file as missing.
    EXPECT_EQ(fs.remove(dir.file(u"f"_s)).number(), 53);
    EXPECT_EQ(dir.list(), QStringList{u"full"_s});

    // "new. " loses its trailing dot and blank.
    EXPECT_TRUE(fs.makeDir(dir.file(u"new. "_s)).ok());
    EXPECT_TRUE(QFileInfo(dir.file(u"new"_s)).isDir());
    // A trailing slash is accepted.
    EXPECT_TRUE(fs.makeDir(dir.file(u"new2/"_s)).ok());
    // An existing folder gives 75 here, not the 58 of rename and copy.
    EXPECT_EQ(fs.makeDir(dir.file(u"new"_s)).number(), 75);
    EXPECT_EQ(fs.makeDir(dir.file(u"no/such"_s)).number(), 76);
    // A tab in the name is refused with 52, as for rename.
    EXPECT_EQ(fs.makeDir(dir.file(u"bad\tname"_s)).number(), 52);
    EXPECT_EQ(dir.list(), (QStringList{u"full"_s, u"new"_s, u"new2"_s}));
}

TEST_F(FileSystemTest, MoveToTrash)
{
    // Saved so the variable can be set back after the trash calls.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // A data folder that does not exist yet must not send the file to the
    // current folder.
    const QString data = dir.file(u"data-not-yet"_s);
    // The data home points at a folder that does not exist yet.
    qputenv("XDG_DATA_HOME", nat(data));
    const QString savedCwd = QDir::currentPath();
    const QString work = dir.createDir(u"cwd"_s);
    // The working folder is moved to an empty folder, so a trash built on a relative path would
    // show up in its listing.
    QDir::setCurrent(work);

    const QString victim = dir.createFile(u"写真.jpg"_s, "photo");
    const FsStatus st = fs.moveToTrash(victim);
    const FsStatus missing = fs.moveToTrash(dir.file(u"missing"_s));

    // Restored before any expectation runs.
    QDir::setCurrent(savedCwd);
    qputenv("XDG_DATA_HOME", savedData);

    EXPECT_TRUE(st.ok());
    EXPECT_FALSE(dir.exists(u"写真.jpg"_s));
    // The trash was created under the given data home.
    EXPECT_TRUE(QFile::exists(data + u"/Trash/files/写真.jpg"_s));
    // Nothing landed in the working folder.
    EXPECT_EQ(dir.list(u"cwd"_s), QStringList());
    // Trashing a missing file gives 53.
    EXPECT_EQ(missing.number(), 53);
}

// File systems without RENAME_NOREPLACE (NFS, FUSE drivers) and without
// hard links (exFAT, FAT) have a trash too.
TEST_F(FileSystemTest, MoveToTrashWithoutNoReplaceOrLinks)
{
    // The trash lands under dir/data, as the listings at the end check.
    const DataHomeGuard home(nat(dir.file(u"data"_s)));
    const struct {
        const char* name;
        int linkErrno;
    } cases[] = {{"links", 0}, {"noLinks", EPERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.createFile(u"in/%1.jpg"_s.arg(QLatin1String(c.name)), c.name);
        const QString folder = dir.createDir(u"in/%1"_s.arg(QLatin1String(c.name)));
        // EINVAL on renameat2 forces the fallback paths for both file and folder.
        faults.rule = [&](const QString& call, const QString&) {
            return call == u"renameat2" ? EINVAL : call == u"link" ? c.linkErrno : 0;
        };
        EXPECT_TRUE(fs.moveToTrash(file).ok());
        EXPECT_TRUE(fs.moveToTrash(folder).ok());
        // link is tried in both runs, including the one where it fails.
        EXPECT_TRUE(faults.called(u"link"_s));
    }
    EXPECT_EQ(dir.list(u"in"_s), QStringList());
    // Trashed names are kept as they were, with no suffixes.
    EXPECT_EQ(dir.list(u"data/Trash/files"_s), (QStringList{u"links"_s, u"links.jpg"_s, u"noLinks"_s, u"noLinks.jpg"_s}));
    EXPECT_EQ(dir.read(u"data/Trash/files/noLinks.jpg"_s), "noLinks");
    // One info entry per trashed item: four.
    EXPECT_EQ(dir.list(u"data/Trash/info"_s).size(), 4);
}

TEST_F(FileSystemTest, ListDirDoesNotFollowLinks)
{
    dir.createFile(u"plain.txt"_s, "x");
    // A dot name, hidden without any stored attribute.
    dir.createFile(u".dot"_s, "x");
    dir.createDir(u"sub"_s);
    // A symlink to a folder, to check that listing does not follow it.
    ASSERT_EQ(::symlink("sub", nat(dir.file(u"tosub"_s)).constData()), 0);
    const bool xattrs = userXattrsWork(dir.path());
    if (xattrs) {
        dir.createFile(u"hid.txt"_s, "x");
        dir.createFile(u"sys.txt"_s, "x");
        ASSERT_TRUE(fs.writeAttributes(dir.file(u"hid.txt"_s), Attr::Hidden).ok());
        ASSERT_TRUE(fs.writeAttributes(dir.file(u"sys.txt"_s), Attr::System | Attr::Archive).ok());
    }
    QList<DirEntry> entries;
    ASSERT_TRUE(fs.listDir(dir.path(), &entries).ok());
    QMap<QString, DirEntry> byName;
    for (const DirEntry& e : entries)
        byName.insert(e.name, e);
    // 4 entries, or 6 with the two attribute files; "." and ".." never appear.
    EXPECT_EQ(byName.size(), xattrs ? 6 : 4);
    EXPECT_FALSE(byName.value(u"plain.txt"_s).isHidden);
    EXPECT_FALSE(byName.value(u"plain.txt"_s).isDir);
    EXPECT_TRUE(byName.value(u".dot"_s).isHidden);
    EXPECT_TRUE(byName.value(u"sub"_s).isDir);
    // The link to a folder is not reported as a folder.
    EXPECT_FALSE(byName.value(u"tosub"_s).isDir);
    EXPECT_TRUE(byName.value(u"tosub"_s).isSymlink);
    if (xattrs) {
        EXPECT_TRUE(byName.value(u"hid.txt"_s).isHidden);
        EXPECT_FALSE(byName.value(u"hid.txt"_s).isSystem);
        EXPECT_TRUE(byName.value(u"sys.txt"_s).isSystem);
        EXPECT_FALSE(byName.value(u"sys.txt"_s).isHidden);
    }
    // A missing folder gives 76.
    EXPECT_EQ(fs.listDir(dir.file(u"missing"_s), &entries).number(), 76);
    // The list is emptied on failure, though it held the previous listing.
    EXPECT_TRUE(entries.isEmpty());
    // A regular file given as a folder gives 76 too.
    EXPECT_EQ(fs.listDir(dir.file(u"plain.txt"_s), &entries).number(), 76);
}

// A listing for a file list that shows hidden and system files needs the
// stored attributes of its folders only; files then keep the defaults (a dot
// name is hidden, nothing is system). Folders enough to share the reading
// out among threads take the same choice.
TEST_F(FileSystemTest, ListFolderReadsStoredAttributesOnlyWhereAsked)
{
    if (!userXattrsWork(dir.path()))
        GTEST_SKIP() << "this file system keeps no user attributes";
    struct Case {
        const char* name;
        int extraFolders;
    };
    // The second case adds 4200 folders so the listing takes its multi-thread route.
    const Case cases[] = {{"few entries", 0}, {"many folders", 4200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, apart from the fixture's.
        TempDir here;
        here.createFile(u".dot"_s, "x");
        here.createFile(u"hid.txt"_s, "x");
        here.createFile(u"sys.txt"_s, "x");
        here.createDir(u"hsub"_s);
        for (int i = 0; i < c.extraFolders; ++i)
            here.createDir(u"d%1"_s.arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(fs.writeAttributes(here.file(u"hid.txt"_s), Attr::Hidden).ok());
        ASSERT_TRUE(fs.writeAttributes(here.file(u"sys.txt"_s), Attr::System).ok());
        ASSERT_TRUE(fs.writeAttributes(here.file(u"hsub"_s), Attr::Hidden | Attr::System).ok());
        if (c.extraFolders > 0) {
            // Only the last folder gets System, so an attribute read late in the listing is
            // checked.
            ASSERT_TRUE(fs.writeAttributes(here.file(u"d%1"_s.arg(c.extraFolders - 1, 4, 10, QLatin1Char('0'))),
                                           Attr::System)
                            .ok());
        }

        for (const ListAttributes which : {ListAttributes::All, ListAttributes::FoldersOnly}) {
            // files is true when stored attributes of files are read too.
            const bool files = which == ListAttributes::All;
            SCOPED_TRACE(files ? "all" : "folders only");
            QList<DirEntry> entries;
            ASSERT_TRUE(fs.listFolder(here.path(), &entries, which).ok());
            QMap<QString, DirEntry> byName;
            for (const DirEntry& e : entries)
                byName.insert(e.name, e);
            // Four named entries plus every extra folder.
            ASSERT_EQ(byName.size(), 4 + c.extraFolders);
            EXPECT_TRUE(byName.value(u".dot"_s).isHidden);
            // hid.txt shows Hidden only when file attributes are asked for; otherwise it keeps the
            // default.
            EXPECT_EQ(byName.value(u"hid.txt"_s).isHidden, files);
            EXPECT_EQ(byName.value(u"sys.txt"_s).isSystem, files);
            // A folder's stored attributes are read in both modes.
            EXPECT_TRUE(byName.value(u"hsub"_s).isHidden);
            EXPECT_TRUE(byName.value(u"hsub"_s).isSystem);
            if (c.extraFolders > 0) {
                EXPECT_TRUE(byName.value(u"d%1"_s.arg(c.extraFolders - 1, 4, 10, QLatin1Char('0'))).isSystem);
                // d0000 has none stored, so none appear.
                EXPECT_FALSE(byName.value(u"d0000"_s).isSystem);
            }
        }
    }
}

// A folder big enough to be read on several threads is listed whole and
// alike where the system starts none or only some of them (the user's task
// limit, a container's pids limit): their shares are read on the calling
// thread.
TEST_F(FileSystemTest, BigFolderListsAlikeWhereThreadsCannotStart)
{
    const bool xattrs = userXattrsWork(dir.path());
    // 5000 files, enough for the multi-thread route.
    constexpr int kFiles = 5000;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = dir.createFile(u"f%1.txt"_s.arg(i, 4, 10, QLatin1Char('0')));
        // Every 97th file gets System.
        if (xattrs && i % 97 == 0) {
            ASSERT_TRUE(fs.writeAttributes(name, Attr::System).ok());
        }
        // Every 89th gets Hidden; file 0 is written twice, last with Hidden alone.
        if (xattrs && i % 89 == 0) {
            ASSERT_TRUE(fs.writeAttributes(name, Attr::Hidden).ok());
        }
    }
    QList<DirEntry> threaded;
    ASSERT_TRUE(fs.listDir(dir.path(), &threaded).ok());
    ASSERT_EQ(threaded.size(), kFiles);
    const auto hidden = std::count_if(threaded.cbegin(), threaded.cend(), [](const DirEntry& e) { return e.isHidden; });
    // Multiples of 89 from 0 to 4999 number 57 (0 through 56·89 = 4984), and (5000 + 88) / 89 =
    // 57.
    EXPECT_EQ(hidden, xattrs ? (kFiles + 88) / 89 : 0);

    const struct {
        const char* name;
        int startsAllowed;
    } cases[] = {{"no thread starts", 0}, {"only the first starts", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int starts = 0;
        // Counts only "thread" calls thanks to &&; the first startsAllowed succeed and the rest
        // fail with EAGAIN.
        faults.rule = [&](const QString& call, const QString&) {
            return call == u"thread" && starts++ >= c.startsAllowed ? EAGAIN : 0;
        };
        QList<DirEntry> entries;
        ASSERT_TRUE(fs.listDir(dir.path(), &entries).ok());
        // Threads are expected only on several cores; then starts above the allowance prove that
        // at least one start was refused.
        if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(starts, c.startsAllowed);
        }
        ASSERT_EQ(entries.size(), threaded.size());
        // Entries are compared pair by pair, so the order must match the threaded run as well.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(threaded[i].name.toStdString());
            EXPECT_EQ(entries[i].name, threaded[i].name);
            EXPECT_EQ(entries[i].isHidden, threaded[i].isHidden);
            EXPECT_EQ(entries[i].isSystem, threaded[i].isSystem);
            EXPECT_EQ(entries[i].isDir, threaded[i].isDir);
        }
    }
}

TEST_F(FileSystemTest, LocalFolderIsNotNetwork)
{
    // A local folder and a missing path are both reported as not on a network.
    EXPECT_FALSE(fs.isNetworkPath(dir.path()));
    EXPECT_FALSE(fs.isNetworkPath(dir.file(u"missing"_s)));
}

// ---------------------------------------------------------------------------
// Attributes

class AttributesTest : public FileSystemTest {
protected:
    // A skip in SetUp skips the test body.
    void SetUp() override
    {
        FileSystemTest::SetUp();
        if (!userXattrsWork(dir.path()))
            GTEST_SKIP() << "no user extended attributes here";
    }
};

TEST_F(FileSystemTest, AttributeDefaultsWithoutStoredAttributes)
{
    dir.createFile(u"plain"_s, "x");
    dir.createFile(u".dot"_s, "x");
    dir.createDir(u"folder"_s);
    dir.createDir(u".dotfolder"_s);
    const QString ro = dir.createFile(u"ro"_s, "x");
    ASSERT_EQ(::chmod(nat(ro).constData(), 0444), 0);
    const struct {
        const char* name;
        quint32 attrs;
    } cases[] = {
        {"plain", Attr::Archive},
        {".dot", Attr::Hidden | Attr::Archive},
        {"folder", Attr::Directory},
        {".dotfolder", Attr::Hidden | Attr::Directory},
        {"ro", Attr::ReadOnly | Attr::Archive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A sentinel, so a read that leaves the output untouched fails the comparison.
        quint32 attrs = 0xdead;
        ASSERT_TRUE(fs.readAttributes(dir.file(QString::fromLatin1(c.name)), &attrs).ok());
        EXPECT_EQ(attrs, c.attrs);
    }
    quint32 attrs = 0;
    // A missing file gives 53 for reading and for writing attributes.
    EXPECT_EQ(fs.readAttributes(dir.file(u"missing"_s), &attrs).number(), 53);
    EXPECT_EQ(fs.writeAttributes(dir.file(u"missing"_s), Attr::Hidden).number(), 53);
}

TEST_F(AttributesTest, RoundTrip)
{
    const QString f = dir.createFile(u"f.txt"_s, "x");
    // Ends on Archive again, after ReadOnly, to check that clearing read-only works.
    const quint32 cases[] = {
        0,
        Attr::Hidden,
        Attr::System,
        Attr::Archive,
        Attr::Hidden | Attr::System | Attr::Archive,
        Attr::ReadOnly,
        Attr::ReadOnly | Attr::Hidden | Attr::Archive,
        Attr::Archive,
    };
    for (const quint32 want : cases) {
        SCOPED_TRACE(want);
        // Each write replaces the previous set; nothing adds up from earlier cases.
        ASSERT_TRUE(fs.writeAttributes(f, want).ok());
        quint32 got = 0;
        ASSERT_TRUE(fs.readAttributes(f, &got).ok());
        EXPECT_EQ(got, want);
        const mode_t mode = lstatOf(f).st_mode;
        // Read-only clears every write bit, and clearing it gives the owner write back.
        if (want & Attr::ReadOnly) {
            EXPECT_EQ(mode & 0222, 0u);
        } else {
            EXPECT_NE(mode & S_IWUSR, 0u);
        }
        // The stored read-only bit follows the mode.
        const auto blob = decodeDosAttrib(dosAttrib(f));
        ASSERT_TRUE(blob.has_value());
        EXPECT_EQ(blob->attributes & 0x37u, want);
    }
    EXPECT_EQ(dir.read(u"f.txt"_s), "x");
}

TEST_F(AttributesTest, StoresSambaLayout)
{
    const QString f = dir.createFile(u"f.txt"_s, "x");
    ASSERT_TRUE(fs.writeAttributes(f, Attr::Hidden | Attr::Archive).ok());
    // The exact bytes stored for a file.
    EXPECT_EQ(dosAttrib(f).toHex(),
              QByteArray("0000" "0400" "04000000" "01000000" "22000000" "0000000000000000" "0000000000000000"));
    const QString d = dir.createDir(u"d"_s);
    ASSERT_TRUE(fs.writeAttributes(d, Attr::System).ok());
    // The bytes for a folder given System alone.
    EXPECT_EQ(dosAttrib(d).toHex(),
              QByteArray("0000" "0400" "04000000" "01000000" "14000000" "0000000000000000" "0000000000000000"));
    quint32 attrs = 0;
    ASSERT_TRUE(fs.readAttributes(d, &attrs).ok());
    // Directory is added on read though it was never written.
    EXPECT_EQ(attrs, Attr::System | Attr::Directory);
}

TEST_F(AttributesTest, KeepsFieldsItDoesNotOwn)
{
    const QString f = dir.createFile(u"f.txt"_s, "x");
    // Version 5 with hidden+system and a creation time, as an SMB client
    // leaves it, plus a compressed bit (0x800).
    setDosAttrib(f, QByteArray::fromHex("0000" "0500" "05000000" "11000000" "06080000" "8023d39f64f7c201"));
    quint32 attrs = 0;
    ASSERT_TRUE(fs.readAttributes(f, &attrs).ok());
    EXPECT_EQ(attrs, Attr::Hidden | Attr::System);
    FileTimes times;
    ASSERT_TRUE(fs.readTimes(f, &times).ok());
    // The creation time read from the stored blob, not from the disk.
    EXPECT_EQ(times.creation.toSecsSinceEpoch(), 1049101507);

    ASSERT_TRUE(fs.writeAttributes(f, Attr::Archive).ok());
    // Rewritten with Archive: the stored creation time and the bits beyond hidden, system and
    // archive stay as they were.
    EXPECT_EQ(dosAttrib(f).toHex(),
              QByteArray("0000" "0400" "04000000" "11000000" "20080000" "0000000000000000" "8023d39f64f7c201"));
}

TEST_F(AttributesTest, DotNamesStayHidden)
{
    const QString f = dir.createFile(u".conf"_s, "x");
    // Only Archive is written to a dot name.
    ASSERT_TRUE(fs.writeAttributes(f, Attr::Archive).ok());
    quint32 attrs = 0;
    ASSERT_TRUE(fs.readAttributes(f, &attrs).ok());
    // It still reads Hidden.
    EXPECT_EQ(attrs, Attr::Hidden | Attr::Archive);
    EXPECT_EQ(dir.list(), QStringList{u".conf"_s}); // never renamed
}

// The owner may change hidden/system/archive of a read-only file; the
// attribute write needs the write bit for a moment, and the mode comes back.
TEST_F(AttributesTest, WritesOnReadOnlyFileAndRestoresMode)
{
    const QString f = dir.createFile(u"f.txt"_s, "x");
    ASSERT_EQ(::chmod(nat(f).constData(), 0444), 0);
    int setxattrCalls = 0;
    QList<mode_t> modesDuringWrite;
    // Records the mode each time setxattr runs; the first call fails with EACCES.
    faults.rule = [&](const QString& call, const QString& path) {
        if (call != u"setxattr")
            return 0;
        modesDuringWrite.append(lstatOf(path).st_mode & 07777);
        return ++setxattrCalls == 1 ? EACCES : 0; // as for a user who is not root
    };
    ASSERT_TRUE(fs.writeAttributes(f, Attr::ReadOnly | Attr::Hidden | Attr::Archive).ok());
    // One refused call and one retry.
    EXPECT_EQ(setxattrCalls, 2);
    ASSERT_EQ(modesDuringWrite.size(), 2);
    // During the retry the owner write bit is on: 0444 | 0200 = 0644.
    EXPECT_EQ(modesDuringWrite.at(1), 0644u);
    // The read-only mode is put back afterwards.
    EXPECT_EQ(lstatOf(f).st_mode & 07777, 0444u);
    quint32 attrs = 0;
    ASSERT_TRUE(fs.readAttributes(f, &attrs).ok());
    EXPECT_EQ(attrs, Attr::ReadOnly | Attr::Hidden | Attr::Archive);
}

// Without user attributes hidden, system and archive can be kept nowhere:
// they change nothing and that is told; read-only, the mode, still applies.
TEST_F(FileSystemTest, WithoutUserAttributesWritersChangeNothingAndTellIt)
{
    const QString f = dir.createFile(u"f.txt"_s, "x");
    // Every setxattr fails as on a file system without user attributes.
    faults.rule = [](const QString& call, const QString&) { return call == u"setxattr" ? EOPNOTSUPP : 0; };
    const FsStatus st = fs.writeAttributes(f, Attr::Hidden | Attr::System);
    EXPECT_FALSE(st.ok());
    // The failure is reported, with its errno.
    EXPECT_EQ(st.sysErrno, EOPNOTSUPP);
    quint32 attrs = 0;
    ASSERT_TRUE(fs.readAttributes(f, &attrs).ok());
    // The stored bits did not take; the default Archive still reads.
    EXPECT_EQ(attrs, Attr::Archive);
    // Read-only is the mode and still applies; archive stays as it reads.
    EXPECT_TRUE(fs.writeAttributes(f, Attr::ReadOnly | Attr::Archive).ok());
    EXPECT_EQ(lstatOf(f).st_mode & 0222, 0u);
    // Clearing archive is told too, while read-only is cleared.
    EXPECT_EQ(fs.writeAttributes(f, 0).sysErrno, EOPNOTSUPP);
    EXPECT_NE(lstatOf(f).st_mode & S_IWUSR, 0u);
}

TEST_F(FileSystemTest, AttributeWriteErrorsAreReported)
{
    const QString f = dir.createFile(u"f.txt"_s, "x");
    // chmod fails with EPERM.
    faults.rule = [](const QString& call, const QString&) { return call == u"chmod" ? EPERM : 0; };
    // A failed mode change gives 70.
    EXPECT_EQ(fs.writeAttributes(f, Attr::ReadOnly | Attr::Archive).number(), 70);
    // The owner write bit is still there.
    EXPECT_NE(lstatOf(f).st_mode & S_IWUSR, 0u);
    quint32 attrs = 0;
    ASSERT_TRUE(fs.readAttributes(f, &attrs).ok());
    EXPECT_EQ(attrs, Attr::Archive); // the stored bits went back too
}

// ---------------------------------------------------------------------------
// Times

// Local time with daylight saving, set for one test and restored.
class BerlinTime : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // Whether TZ was set is kept apart, since an empty saved value cannot tell unset from
        // empty.
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_savedTz = qgetenv("TZ");
        // A rule rather than a zone name, so no time zone database is needed.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // tzset makes the C library take up the new TZ.
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            qputenv("TZ", m_savedTz);
        else
            qunsetenv("TZ");
        // Called again so later tests get the restored zone.
        tzset();
        FileSystemTest::TearDown();
    }

private:
    bool m_hadTz = false;
    QByteArray m_savedTz;
};

TEST_F(BerlinTime, ReadsLocalTimeWithTheRulesOfThatDate)
{
    const QString f = dir.createFile(u"f"_s, "x");
    // 999999999 ns on both times shows truncation: rounding would move the second.
    setTimes(f, 1042622430, 999999999, 1058257230, 999999999);
    FileTimes times;
    ASSERT_TRUE(fs.readTimes(f, &times).ok());
    // January is UTC+1, July UTC+2; fractions are dropped, not rounded.
    EXPECT_EQ(times.lastAccess.date(), QDate(2003, 1, 15));
    // 1042622430 is 09:20:30 UTC, which is 10:20:30 at UTC+1.
    EXPECT_EQ(times.lastAccess.time(), QTime(10, 20, 30));
    EXPECT_EQ(times.lastWrite.date(), QDate(2003, 7, 15));
    // 1058257230 is 08:20:30 UTC, which is 10:20:30 at UTC+2.
    EXPECT_EQ(times.lastWrite.time(), QTime(10, 20, 30));
}

TEST_F(BerlinTime, WritesAndReadsBack)
{
    const QString f = dir.createFile(u"f"_s, "x");
    // Local times, read under the rule above.
    const QDateTime january(QDate(2003, 1, 15), QTime(10, 20, 30));
    const QDateTime july(QDate(2003, 7, 15), QTime(10, 20, 30));
    // The arguments are creation, last access and last write.
    ASSERT_TRUE(fs.writeTimes(f, {}, january, july).ok());
    const struct stat st = lstatOf(f);
    EXPECT_EQ(st.st_atim.tv_sec, 1042622430);
    EXPECT_EQ(st.st_mtim.tv_sec, 1058257230);
    // The written time carries no fraction.
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);

    // An invalid time leaves that time alone.
    ASSERT_TRUE(fs.writeTimes(f, {}, {}, january).ok());
    EXPECT_EQ(lstatOf(f).st_atim.tv_sec, 1042622430);
    EXPECT_EQ(lstatOf(f).st_mtim.tv_sec, 1042622430);

    // Creation time needs stored attributes, so the rest runs only where they work.
    if (!userXattrsWork(dir.path()))
        return;
    const QDateTime created(QDate(2003, 3, 31), QTime(11, 5, 7)); // 09:05:07 UTC
    ASSERT_TRUE(fs.writeTimes(f, created, {}, {}).ok());
    FileTimes times;
    ASSERT_TRUE(fs.readTimes(f, &times).ok());
    EXPECT_EQ(times.creation, created);
    EXPECT_EQ(times.creation.toSecsSinceEpoch(), 1049101507);
    EXPECT_EQ(times.lastWrite, january);
    EXPECT_EQ(times.lastAccess, january);
    quint32 attrs = 0;
    ASSERT_TRUE(fs.readAttributes(f, &attrs).ok());
    EXPECT_EQ(attrs, Attr::Archive); // the creation time did not change attributes
}

TEST_F(FileSystemTest, TimeErrors)
{
    FileTimes times;
    // Pre-filled so the check can see that a failed read clears it.
    times.lastWrite = QDateTime::currentDateTime();
    EXPECT_EQ(fs.readTimes(dir.file(u"missing"_s), &times).number(), 53);
    // A failed read leaves every time invalid.
    EXPECT_FALSE(times.lastWrite.isValid());
    EXPECT_FALSE(times.creation.isValid());
    // Writing times on a missing file gives 53.
    EXPECT_EQ(fs.writeTimes(dir.file(u"missing"_s), {}, {}, QDateTime::currentDateTime()).number(), 53);

    const QString f = dir.createFile(u"f"_s, "x");
    setTimes(f, 1042622430, 0, 1042622430, 0);
    // utimensat fails with EPERM.
    faults.rule = [](const QString& call, const QString&) { return call == u"utimensat" ? EPERM : 0; };
    // A refused time change gives 70.
    EXPECT_EQ(fs.writeTimes(f, {}, {}, QDateTime::fromSecsSinceEpoch(1058257230)).number(), 70);
    // The modification time is unchanged.
    EXPECT_EQ(lstatOf(f).st_mtim.tv_sec, 1042622430);
}

} // namespace
