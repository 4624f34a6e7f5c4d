// Renames and the trash on the disks users bring: memory cards and USB disks
// formatted exFAT or NTFS, mounted by their FUSE drivers, and FAT32 mounted by
// the kernel where it has vfat. exFAT there is case-insensitive, has no
// RENAME_NOREPLACE and no hard links; NTFS through ntfs-3g has hard links but
// refuses every rename flag; vfat is case-insensitive for ASCII letters,
// takes RENAME_NOREPLACE and does nothing on a rename between two spellings.
//
// Cards and Windows disks also keep attributes and times of their own: the
// card's bits and times are what is read and written there, and what the
// card can keep nowhere is told. Kernel FAT's attribute byte goes through the
// platform's fake of its ioctls.

#include "platform/dosattrib.h"
#include "platform/linuxfilesystem.h"
#include "tests/common/datahomeguard.h"
#include "tests/common/fsprobe.h"
#include "tests/common/scopedmount.h"
#include "tests/common/tempdir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>

#include <cerrno>
#include <linux/msdos_fs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::platform;
using tavil::test::DataHomeGuard;
using tavil::test::native;
using tavil::test::ScopedCard;
using tavil::test::ScopedMount;
using tavil::test::statOf;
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
    // A file put there, by its path for the calls under test.
    QString made(const QString& name) const
    {
        put(name, "data");
        return on(name);
    }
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

std::string typeName(const ::testing::TestParamInfo<Type>& info)
{
    return info.param == Type::Exfat ? "exfat" : info.param == Type::Ntfs ? "ntfs" : "vfat";
}

INSTANTIATE_TEST_SUITE_P(Cards, CardTest, ::testing::Values(Type::Exfat, Type::Ntfs, Type::Vfat), typeName);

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

constexpr quint32 kAll = Attr::ReadOnly | Attr::Hidden | Attr::System | Attr::Archive;

// An extended attribute as getfattr shows it; empty when there is none.
QByteArray xattrOf(const QString& path, const char* name)
{
    char buffer[64];
    const ssize_t n = ::lgetxattr(native(path).constData(), name, buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, n);
}

quint32 ntfsAttrib(const QString& path)
{
    const QByteArray b = xattrOf(path, "system.ntfs_attrib_be");
    if (b.size() != 4)
        return 0xdeadbeef;
    return quint32(uchar(b[0])) << 24 | quint32(uchar(b[1])) << 16 | quint32(uchar(b[2])) << 8 | uchar(b[3]);
}

void setNtfsAttrib(const QString& path, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    ASSERT_EQ(::lsetxattr(native(path).constData(), "system.ntfs_attrib_be", bytes, 4, 0), 0);
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toLocalTime();
}

// The attribute and time tests on the cards that keep them each its own way.
class NtfsCardTest : public CardTest {};
class ExfatCardTest : public CardTest {};
INSTANTIATE_TEST_SUITE_P(Cards, NtfsCardTest, ::testing::Values(Type::Ntfs), typeName);
INSTANTIATE_TEST_SUITE_P(Cards, ExfatCardTest, ::testing::Values(Type::Exfat), typeName);

// ntfs-3g: the attributes go into the NTFS attributes Windows reads (read-only
// among them), never into a stream of their own; the listing reads them.
TEST_P(NtfsCardTest, KeepsTheCardsOwnAttributes)
{
    const QString f = made(u"photo.jpg"_s);
    ASSERT_EQ(ntfsAttrib(f) & kAll, Attr::Archive);

    for (const quint32 want : {Attr::ReadOnly | Attr::Hidden | Attr::System | Attr::Archive, Attr::Hidden,
                               Attr::ReadOnly, quint32(0), Attr::Archive}) {
        SCOPED_TRACE(want);
        ASSERT_TRUE(fs.writeAttributes(f, want).ok());
        EXPECT_EQ(ntfsAttrib(f) & kAll, want);
        quint32 got = 0xff;
        ASSERT_TRUE(fs.readAttributes(f, &got).ok());
        EXPECT_EQ(got, want);
    }
    EXPECT_TRUE(xattrOf(f, "user.DOSATTRIB").isEmpty());

    // What Windows marks hidden and system is listed so.
    ASSERT_EQ(::mkdir(native(on(u"System Volume Information"_s)).constData(), 0777), 0);
    setNtfsAttrib(on(u"System Volume Information"_s), 0x16);
    const QString thumbs = made(u"Thumbs.db"_s);
    setNtfsAttrib(thumbs, 0x26);
    QList<DirEntry> entries;
    ASSERT_TRUE(fs.listFolder(over, &entries, ListAttributes::All).ok());
    int seen = 0;
    for (const DirEntry& e : entries) {
        SCOPED_TRACE(e.name.toStdString());
        const bool special = e.name == u"System Volume Information"_s || e.name == u"Thumbs.db"_s;
        seen += special;
        EXPECT_EQ(e.isHidden, special);
        EXPECT_EQ(e.isSystem, special);
    }
    EXPECT_EQ(seen, 2);
    quint32 dirAttrs = 0;
    ASSERT_TRUE(fs.readAttributes(on(u"System Volume Information"_s), &dirAttrs).ok());
    EXPECT_EQ(dirAttrs, Attr::Hidden | Attr::System | Attr::Directory);
}

// ntfs-3g: the creation time goes where NTFS keeps it.
TEST_P(NtfsCardTest, KeepsTheCreationTime)
{
    const QString f = made(u"a.txt"_s);
    const QDateTime created = utc(2003, 3, 31, 9, 5, 7);
    const QDateTime written = utc(2010, 5, 6, 7, 8, 9);
    TimesStatus each;
    ASSERT_TRUE(fs.writeTimes(f, created, {}, written, &each).ok());
    EXPECT_TRUE(each.creation.ok());
    EXPECT_TRUE(each.lastWrite.ok());
    EXPECT_EQ(xattrOf(f, "system.ntfs_crtime").toHex(), QByteArray("8023d39f64f7c201"));
    EXPECT_EQ(statOf(f).st_mtim.tv_sec, written.toSecsSinceEpoch());
    EXPECT_TRUE(xattrOf(f, "user.DOSATTRIB").isEmpty());
    FileTimes times;
    ASSERT_TRUE(fs.readTimes(f, &times).ok());
    EXPECT_EQ(times.creation, created);
}

// exfat-fuse keeps no attributes but the ones it reports, no creation time
// of the program's, and ignores a time left out: what it can't keep is told,
// the rest is set.
TEST_P(ExfatCardTest, SetsWhatItCanAndTellsTheRest)
{
    const QString f = made(u"a.txt"_s);
    const timespec before = statOf(f).st_atim;

    // A write time alone lands, and the access time stays.
    const QDateTime written = utc(2010, 5, 6, 7, 8, 9);
    ASSERT_TRUE(fs.writeTimes(f, {}, {}, written).ok());
    EXPECT_EQ(statOf(f).st_mtim.tv_sec, written.toSecsSinceEpoch());
    EXPECT_EQ(statOf(f).st_atim.tv_sec, before.tv_sec);
    // So does an access time alone.
    const QDateTime accessed = utc(2011, 1, 2, 3, 4, 6);
    ASSERT_TRUE(fs.writeTimes(f, {}, accessed, {}).ok());
    EXPECT_EQ(statOf(f).st_atim.tv_sec, accessed.toSecsSinceEpoch());
    EXPECT_EQ(statOf(f).st_mtim.tv_sec, written.toSecsSinceEpoch());

    // A creation time can't be put anywhere: told, and the write time is set.
    TimesStatus each;
    const QDateTime later = utc(2012, 1, 2, 3, 4, 6);
    EXPECT_FALSE(fs.writeTimes(f, utc(2001, 1, 1, 0, 0, 0), {}, later, &each).ok());
    EXPECT_EQ(each.creation.sysErrno, EOPNOTSUPP);
    EXPECT_TRUE(each.lastWrite.ok());
    EXPECT_EQ(statOf(f).st_mtim.tv_sec, later.toSecsSinceEpoch());

    // A year the card can't hold is told, never clamped.
    EXPECT_EQ(fs.writeTimes(f, {}, {}, utc(1975, 1, 1, 0, 0, 0)).sysErrno, EOVERFLOW);
    EXPECT_EQ(statOf(f).st_mtim.tv_sec, later.toSecsSinceEpoch());

    // Hidden and read-only have nowhere to go: told, nothing changed.
    for (const quint32 want : {Attr::Hidden | Attr::Archive, Attr::ReadOnly | Attr::Archive}) {
        SCOPED_TRACE(want);
        EXPECT_EQ(fs.writeAttributes(f, want).sysErrno, EOPNOTSUPP);
        quint32 got = 0;
        ASSERT_TRUE(fs.readAttributes(f, &got).ok());
        EXPECT_EQ(got, Attr::Archive);
    }
    // Asking for what it already is, is no failure.
    EXPECT_TRUE(fs.writeAttributes(f, Attr::Archive).ok());
}

// A kernel FAT card's attribute byte, as FAT_IOCTL_GET_ATTRIBUTES and
// FAT_IOCTL_SET_ATTRIBUTES give and take it: the folder bit stays whatever
// is asked, and the system bit needs a capability the user may lack.
struct FakeFat {
    QHash<QString, quint32> bytes; // by entry name; a file not in it is 0x20
    bool systemRefused = false;
    QStringList sets;

    std::function<int(unsigned long, const QString&, quint32*)> seam()
    {
        return [this](unsigned long request, const QString& path, quint32* value) {
            const QString name = QFileInfo(path).fileName();
            const quint32 old = bytes.value(name, QFileInfo(path).isDir() ? ATTR_DIR : ATTR_ARCH);
            if (request == FAT_IOCTL_GET_ATTRIBUTES) {
                *value = old;
                return 0;
            }
            if (request != FAT_IOCTL_SET_ATTRIBUTES)
                return ENOTTY;
            if (systemRefused && ((*value | old) & ATTR_SYS))
                return EPERM;
            sets.append(name);
            bytes[name] = (*value & ~quint32(ATTR_DIR)) | (old & ATTR_DIR);
            return 0;
        };
    }
};

class FatCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fs.fakeFatCard = fat.seam();
    }
    TempDir dir;
    FakeFat fat;
    LinuxFileSystem fs;
};

TEST_F(FatCardTest, AttributesAreTheCardsByte)
{
    const QString f = dir.createFile(u"IMG_0001.JPG"_s, "x");
    const QString d = dir.createDir(u"DCIM"_s);
    struct Case {
        const char* name;
        QString path;
        quint32 want;
        quint32 byte; // what the card then holds
    };
    const Case cases[] = {
        {"hiddenSystem", f, Attr::Hidden | Attr::System | Attr::Archive, 0x26},
        {"readOnlyArchiveCleared", f, Attr::ReadOnly, 0x01},
        {"none", f, 0, 0x00},
        {"folderHidden", d, Attr::Hidden, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fs.writeAttributes(c.path, c.want).ok());
        EXPECT_EQ(fat.bytes.value(QFileInfo(c.path).fileName()), c.byte);
        quint32 got = 0;
        ASSERT_TRUE(fs.readAttributes(c.path, &got).ok());
        EXPECT_EQ(got, c.want | (c.path == d ? Attr::Directory : 0));
    }
    // Nothing went into a stream of the program's own, and the mode is the
    // kernel's business there.
    EXPECT_EQ(::getxattr(native(f).constData(), "user.DOSATTRIB", nullptr, 0), -1);
    // Asking for what it is writes nothing.
    fat.sets.clear();
    ASSERT_TRUE(fs.writeAttributes(f, 0).ok());
    EXPECT_TRUE(fat.sets.isEmpty());

    // A refusal is told with its cause.
    fat.systemRefused = true;
    const FsStatus st = fs.writeAttributes(f, Attr::System);
    EXPECT_EQ(st.number(), 70);
    EXPECT_EQ(st.sysErrno, EPERM);
    EXPECT_EQ(fat.bytes.value(u"IMG_0001.JPG"_s), 0u);
}

TEST_F(FatCardTest, ListingReadsHiddenAndSystemFromTheCard)
{
    dir.createFile(u"Thumbs.db"_s, "x");
    dir.createFile(u"IMG_0001.JPG"_s, "x");
    dir.createDir(u"System Volume Information"_s);
    fat.bytes[u"Thumbs.db"_s] = ATTR_HIDDEN | ATTR_SYS | ATTR_ARCH;
    fat.bytes[u"System Volume Information"_s] = ATTR_HIDDEN | ATTR_SYS | ATTR_DIR;
    for (const ListAttributes which : {ListAttributes::All, ListAttributes::FoldersOnly}) {
        QList<DirEntry> entries;
        ASSERT_TRUE(fs.listFolder(dir.path(), &entries, which).ok());
        ASSERT_EQ(entries.size(), 3);
        for (const DirEntry& e : entries) {
            SCOPED_TRACE(e.name.toStdString());
            const bool read = which == ListAttributes::All || e.isDir;
            const bool special = read && e.name != u"IMG_0001.JPG"_s;
            EXPECT_EQ(e.isHidden, special);
            EXPECT_EQ(e.isSystem, special);
        }
    }
}

// The card keeps no creation time the program can set, and years 1980 to
// 2107 only: each such time is told, and every other is set all the same.
TEST_F(FatCardTest, TimesSetWhatTheCardHoldsAndTellTheRest)
{
    const QString f = dir.createFile(u"a.txt"_s, "x");
    ASSERT_TRUE(tavil::test::setTimes(f, {1049000000, 0}, {1049100000, 0}));
    const QDateTime written = utc(2010, 5, 6, 7, 8, 9);
    struct Case {
        const char* name;
        QDateTime creation, access, write;
        int creationErrno, accessErrno, writeErrno;
        qint64 atimeAfter, mtimeAfter;
    };
    const Case cases[] = {
        {"creationAndWrite", utc(2001, 1, 1, 0, 0, 0), {}, written, EOPNOTSUPP, 0, 0, 1049000000,
         written.toSecsSinceEpoch()},
        {"writeBefore1980", {}, {}, utc(1979, 12, 31, 12, 0, 0), 0, 0, EOVERFLOW, 1049000000,
         written.toSecsSinceEpoch()},
        {"accessAfter2107", {}, utc(2108, 1, 2, 0, 0, 0), utc(2107, 6, 1, 0, 0, 0), 0, EOVERFLOW, 0, 1049000000,
         utc(2107, 6, 1, 0, 0, 0).toSecsSinceEpoch()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimesStatus each;
        EXPECT_FALSE(fs.writeTimes(f, c.creation, c.access, c.write, &each).ok());
        EXPECT_EQ(each.creation.sysErrno, c.creationErrno);
        EXPECT_EQ(each.lastAccess.sysErrno, c.accessErrno);
        EXPECT_EQ(each.lastWrite.sysErrno, c.writeErrno);
        EXPECT_EQ(statOf(f).st_atim.tv_sec, c.atimeAfter);
        EXPECT_EQ(statOf(f).st_mtim.tv_sec, c.mtimeAfter);
    }
    EXPECT_EQ(::getxattr(native(f).constData(), "user.DOSATTRIB", nullptr, 0), -1);
}

} // namespace
