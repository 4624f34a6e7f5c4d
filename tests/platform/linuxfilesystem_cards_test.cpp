// Renames and the trash on the disks users bring: memory cards and USB disks
// formatted exFAT or NTFS, mounted by their FUSE drivers, and FAT32 mounted by
// the kernel where it has vfat. exFAT there is case-insensitive, has no
// RENAME_NOREPLACE and no hard links; NTFS through ntfs-3g has hard links but
// refuses every rename flag; vfat is case-insensitive for ASCII letters,
// takes RENAME_NOREPLACE and does nothing on a rename between two spellings.

#include "platform/linuxfilesystem.h"
#include "tests/common/datahomeguard.h"
#include "tests/common/fsprobe.h"
#include "tests/common/scopedmount.h"
#include "tests/common/tempdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::platform;
using tavil::test::DataHomeGuard;
using tavil::test::native;
using tavil::test::ScopedCard;
using tavil::test::ScopedMount;
using tavil::test::TempDir;
using tavil::test::treeOf;

namespace {

using Type = ScopedCard::Type;

class CardTest : public ::testing::TestWithParam<Type> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        over = dir.createDir(u"card"_s);
        card = std::make_unique<ScopedCard>(GetParam(), image(), over);
        if (!card->mounted())
            GTEST_SKIP() << ScopedCard::name(GetParam()) << ": " << card->problem().toStdString();
    }

    QString image() const { return dir.file(u"card.img"_s); }
    QString on(const QString& name) const { return over + u'/' + name; }
    // What the tests make and read on the card, by the name on it.
    void put(const QString& name, const QByteArray& data) const { dir.createFile(u"card/"_s + name, data); }
    QByteArray read(const QString& name) const { return dir.read(u"card/"_s + name); }
    QStringList names() const { return dir.list(u"card"_s); }
    bool caseInsensitive() const { return GetParam() != Type::Ntfs; }

    // The card taken out and put in again: what reached the disk.
    QStringList treeAfterReinserting()
    {
        const QStringList before = treeOf(over);
        EXPECT_TRUE(card->unmount());
        card.reset();
        card = std::make_unique<ScopedCard>(GetParam(), image(), over, true);
        EXPECT_TRUE(card->mounted()) << card->problem().toStdString();
        const QStringList after = treeOf(over);
        EXPECT_EQ(after, before);
        return after;
    }

    TempDir dir;
    QString over;
    std::unique_ptr<ScopedCard> card;
    LinuxFileSystem fs;
};

INSTANTIATE_TEST_SUITE_P(Cards, CardTest, ::testing::Values(Type::Exfat, Type::Ntfs, Type::Vfat),
                         [](const ::testing::TestParamInfo<Type>& info) {
                             return info.param == Type::Exfat ? "exfat" : info.param == Type::Ntfs ? "ntfs" : "vfat";
                         });

// A change of case only renames, whatever letters: the driver's lookup of the
// new spelling finding the old entry is no clash.
TEST_P(CardTest, ChangeOfCaseOnlyRenames)
{
    const struct {
        const char* name;
        QString from, to;
        bool folder;
    } cases[] = {
        {"ascii", u"IMG_0001.JPG"_s, u"img_0001.jpg"_s, false},
        {"accented", u"café.txt"_s, u"CAFÉ.txt"_s, false},
        {"fullWidth", u"ａｂ.txt"_s, u"ＡＢ.txt"_s, false},
        {"folder", u"Photos"_s, u"PHOTOS"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder) {
            ASSERT_TRUE(QDir(over).mkdir(c.from));
            put(c.from + u"/inner.txt"_s, c.name);
        } else {
            put(c.from, c.name);
        }
        const FsStatus st = fs.rename(on(c.from), on(c.to));
        EXPECT_TRUE(st.ok()) << st.number() << " errno " << st.sysErrno;
        EXPECT_EQ(names(), QStringList{c.to});
        EXPECT_EQ(read(c.folder ? c.to + u"/inner.txt"_s : c.to), QByteArray(c.name));
        const QStringList tree = treeAfterReinserting();
        EXPECT_EQ(names(), QStringList{c.to});
        EXPECT_EQ(tree.size(), 1);
        ASSERT_TRUE(c.folder ? QDir(on(c.to)).removeRecursively() : QFile::remove(on(c.to)));
    }
}

// Two files never replace each other, also where their new names differ only
// in case (a clash on a case-insensitive card, two names on another), and a
// name that only looks like another spelling is a clash with that file.
TEST_P(CardTest, OtherFilesAreNeverReplaced)
{
    put(u"a.txt"_s, "a");
    put(u"b.txt"_s, "b");
    put(u"c.txt"_s, "c");
    ASSERT_TRUE(fs.rename(on(u"a.txt"_s), on(u"X.TXT"_s)).ok());
    const FsStatus second = fs.rename(on(u"b.txt"_s), on(u"x.txt"_s));
    const FsStatus onto = fs.rename(on(u"c.txt"_s), on(caseInsensitive() ? u"B.TXT"_s : u"X.TXT"_s));
    EXPECT_EQ(onto.number(), 58);
    if (caseInsensitive()) {
        EXPECT_EQ(second.number(), 58);
        EXPECT_EQ(treeAfterReinserting(), (QStringList{u"X.TXT=a"_s, u"b.txt=b"_s, u"c.txt=c"_s}));
    } else {
        EXPECT_TRUE(second.ok());
        EXPECT_EQ(treeAfterReinserting(), (QStringList{u"X.TXT=a"_s, u"c.txt=c"_s, u"x.txt=b"_s}));
    }
}

// Two programs numbering the same files on one card at once: every file
// keeps its data under some name, each one that arrived says so, and each
// refusal is a clash (or the file already gone), never a replaced file.
TEST_P(CardTest, TwoProcessesNumberingTheSameFilesLoseNothing)
{
    constexpr int kFiles = 400;
    const auto source = [](int i) { return u"src-%1.jpg"_s.arg(i, 3, 10, QChar(u'0')); };
    // The first child numbers upwards, the second downwards: each aims at
    // names the other is filling.
    const auto target = [](int child, int i) {
        return u"%1.jpg"_s.arg(child == 0 ? i : kFiles - 1 - i, 3, 10, QChar(u'0'));
    };
    QStringList expected;
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray data = "photo " + QByteArray::number(i);
        put(source(i), data);
        expected.append(QString::fromLatin1(data));
    }
    expected.sort();

    // Each child writes one byte per file: 'o' arrived, 'e' clash, 'n' gone,
    // 'x' anything else.
    int pipes[2][2];
    int start[2];
    pid_t pids[2];
    ASSERT_EQ(::pipe(start), 0);
    for (int child = 0; child < 2; ++child) {
        ASSERT_EQ(::pipe(pipes[child]), 0);
        pids[child] = ::fork();
        ASSERT_GE(pids[child], 0);
        if (pids[child] == 0) {
            ::close(pipes[child][0]);
            ::close(start[1]);
            char go;
            (void)::read(start[0], &go, 1); // both begin together
            LinuxFileSystem own;
            QByteArray results(kFiles, '?');
            for (int step = 0; step < kFiles; ++step) {
                const int i = child == 0 ? step : kFiles - 1 - step;
                const FsStatus st = own.rename(on(source(i)), on(target(child, i)));
                results[i] = st.ok() ? 'o' : st.err == Err::Exists ? 'e' : st.err == Err::NotFound ? 'n' : 'x';
            }
            const bool written = ::write(pipes[child][1], results.constData(), size_t(results.size())) == kFiles;
            ::_exit(written ? 0 : 1);
        }
        ::close(pipes[child][1]);
    }
    ::close(start[0]);
    ::close(start[1]);
    QByteArray results[2];
    for (int child = 0; child < 2; ++child) {
        char buffer[kFiles];
        qsizetype got = 0;
        ssize_t n;
        while (got < kFiles && (n = ::read(pipes[child][0], buffer + got, size_t(kFiles - got))) > 0)
            got += n;
        results[child] = QByteArray(buffer, got);
        ::close(pipes[child][0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pids[child], &status, 0), pids[child]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(results[child].size(), kFiles);
        EXPECT_EQ(results[child].count('x'), 0) << results[child].constData();
    }

    // Nothing lost, nothing doubled, nothing of the program's own left.
    QStringList contents;
    const QStringList tree = treeOf(over);
    for (const QString& line : tree)
        contents.append(line.mid(line.indexOf(u'=') + 1));
    contents.sort();
    EXPECT_EQ(contents, expected);
    // Every file a child reports arrived is where it sent it; every file is
    // renamed by at most one of them, and a clash or a vanished source is
    // what stopped the other.
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(i);
        const char first = results[0].at(i);
        const char second = results[1].at(i);
        EXPECT_FALSE(first == 'o' && second == 'o');
        for (int child = 0; child < 2; ++child) {
            if (results[child].at(i) == 'o') {
                EXPECT_EQ(read(target(child, i)), "photo " + QByteArray::number(i));
            }
        }
        if (first != 'o' && second != 'o') {
            EXPECT_EQ(read(source(i)), "photo " + QByteArray::number(i));
        }
    }
    EXPECT_GT(results[0].count('e') + results[1].count('e'), 0) << "the two never met: nothing was shown";
    EXPECT_EQ(treeAfterReinserting(), tree);
}

// The trash of the card's own volume takes files and folders: the data folder
// is on another disk.
TEST_P(CardTest, TrashTakesFilesAndFolders)
{
    TempDir data;
    ASSERT_TRUE(data.isValid());
    const DataHomeGuard home(data.root());
    put(u"写真.jpg"_s, "photo");
    ASSERT_TRUE(QDir(over).mkdir(u"Folder"_s));
    put(u"Folder/inner.txt"_s, "inner");
    put(u"second.jpg"_s, "second");

    for (const QString& name : {u"写真.jpg"_s, u"Folder"_s}) {
        const FsStatus st = fs.moveToTrash(on(name));
        EXPECT_TRUE(st.ok()) << name.toStdString() << ": " << st.number() << " errno " << st.sysErrno;
    }
    const QString trash = u".Trash-%1"_s.arg(::getuid());
    EXPECT_EQ(names(), (QStringList{trash, u"second.jpg"_s}));
    const QStringList tree = treeAfterReinserting();
    EXPECT_EQ(tree.size(), 5) << tree.join(u'\n').toStdString();
    EXPECT_TRUE(tree.contains(trash + u"/files/Folder/inner.txt=inner"_s));
    EXPECT_TRUE(tree.contains(trash + u"/files/写真.jpg=photo"_s));
    EXPECT_TRUE(tree.contains(u"second.jpg=second"_s));
    // Recorded relative to the top of the card.
    EXPECT_TRUE(read(trash + u"/info/写真.jpg.trashinfo"_s).contains("\nPath=%E5%86%99%E7%9C%9F.jpg\n"));
    EXPECT_TRUE(read(trash + u"/info/Folder.trashinfo"_s).contains("\nPath=Folder\n"));
    EXPECT_FALSE(QFile::exists(data.file(u"Trash"_s)));
}

// A file reached through a link to another volume goes into that volume's
// trash, recorded where it really is; no trash is made anywhere else.
TEST(VolumeTrashByDevice, AFileReachedThroughALinkToAnotherVolume)
{
    TempDir dir;
    TempDir data;
    ASSERT_TRUE(dir.isValid() && data.isValid());
    const QString media = dir.createDir(u"media"_s);
    ScopedMount usb(media);
    if (!usb.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const DataHomeGuard home(data.root());
    ASSERT_EQ(::symlink(native(media).constData(), native(dir.file(u"usb"_s)).constData()), 0);
    dir.createFile(u"media/photo.jpg"_s, "photo");
    const QString uid = QString::number(::getuid());
    struct stat before;
    const bool rootTrashBefore = ::lstat(("/.Trash-" + uid.toLatin1()).constData(), &before) == 0;

    LinuxFileSystem fs;
    const FsStatus st = fs.moveToTrash(dir.file(u"usb/photo.jpg"_s));
    EXPECT_TRUE(st.ok()) << st.number() << " errno " << st.sysErrno;
    EXPECT_EQ(treeOf(media), (QStringList{u".Trash-"_s + uid + u"/files/photo.jpg=photo"_s,
                                          u".Trash-"_s + uid + u"/info/photo.jpg.trashinfo="_s
                                              + dir.read(u"media/.Trash-"_s + uid + u"/info/photo.jpg.trashinfo"_s)}));
    EXPECT_TRUE(dir.read(u"media/.Trash-"_s + uid + u"/info/photo.jpg.trashinfo"_s).contains("\nPath=photo.jpg\n"));
    EXPECT_EQ(dir.list(), (QStringList{u"media"_s, u"usb"_s}));
    EXPECT_FALSE(QFile::exists(data.file(u"Trash"_s)));
    struct stat after;
    EXPECT_EQ(::lstat(("/.Trash-" + uid.toLatin1()).constData(), &after) == 0, rootTrashBefore);
}

} // namespace
