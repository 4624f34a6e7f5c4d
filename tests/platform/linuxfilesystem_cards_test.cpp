// Cards and Windows disks keep attributes and times of their own: the card's
// bits and times are what is read and written there, and what the card can
// keep nowhere is told. ntfs-3g and exfat-fuse are mounted for real; kernel
// FAT goes through the platform's fake of its attribute ioctls.

#include "platform/dosattrib.h"
#include "platform/linuxfilesystem.h"
#include "tests/common/fsprobe.h"
#include "tests/common/scopedmount.h"
#include "tests/common/tempdir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>

#include <cerrno>
#include <linux/msdos_fs.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::platform;
using tavil::test::native;
using tavil::test::ScopedFuseCard;
using tavil::test::statOf;
using tavil::test::TempDir;

namespace {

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

class CardTest : public ::testing::Test {
protected:
    void mount(ScopedFuseCard::Kind kind)
    {
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(scratch.createDir(u"card"_s).size() > 0);
        card = std::make_unique<ScopedFuseCard>(kind, scratch.file(u"card.img"_s), scratch.file(u"card"_s));
    }
    QString onCard(const QString& name) const { return scratch.file(u"card/"_s + name); }
    QString makeFile(const QString& name)
    {
        QFile f(onCard(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        return onCard(name);
    }

    TempDir scratch;
    std::unique_ptr<ScopedFuseCard> card;
    LinuxFileSystem fs;
};

// ntfs-3g: the attributes go into the NTFS attributes Windows reads (read-only
// among them), never into a stream of their own; the listing reads them.
TEST_F(CardTest, Ntfs3gKeepsTheCardsOwnAttributes)
{
    mount(ScopedFuseCard::Kind::Ntfs3g);
    if (!card->mounted())
        GTEST_SKIP() << "no ntfs-3g card: " << card->problem().toStdString();
    const QString f = makeFile(u"photo.jpg"_s);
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
    ASSERT_EQ(::mkdir(native(onCard(u"System Volume Information"_s)).constData(), 0777), 0);
    setNtfsAttrib(onCard(u"System Volume Information"_s), 0x16);
    const QString thumbs = makeFile(u"Thumbs.db"_s);
    setNtfsAttrib(thumbs, 0x26);
    QList<DirEntry> entries;
    ASSERT_TRUE(fs.listFolder(onCard(QString()), &entries, ListAttributes::All).ok());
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
    ASSERT_TRUE(fs.readAttributes(onCard(u"System Volume Information"_s), &dirAttrs).ok());
    EXPECT_EQ(dirAttrs, Attr::Hidden | Attr::System | Attr::Directory);
}

// ntfs-3g: the creation time goes where NTFS keeps it.
TEST_F(CardTest, Ntfs3gKeepsTheCreationTime)
{
    mount(ScopedFuseCard::Kind::Ntfs3g);
    if (!card->mounted())
        GTEST_SKIP() << "no ntfs-3g card: " << card->problem().toStdString();
    const QString f = makeFile(u"a.txt"_s);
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
TEST_F(CardTest, ExfatFuseSetsWhatItCanAndTellsTheRest)
{
    mount(ScopedFuseCard::Kind::ExfatFuse);
    if (!card->mounted())
        GTEST_SKIP() << "no exfat-fuse card: " << card->problem().toStdString();
    const QString f = makeFile(u"a.txt"_s);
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
