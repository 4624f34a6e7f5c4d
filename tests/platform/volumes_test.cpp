#include "platform/volumes.h"
#include "tests/common/scopedmount.h"
#include "tests/common/tempdir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <iterator>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace tavil::platform;
using tavil::test::ScopedMount;
using tavil::test::TempDir;

namespace {

// The mount table names each mount's id and device; blanks in its fields are
// written as octal escapes, and a line has a varying number of optional
// fields before the "-" that precedes the file system's type.
TEST(MountTable, ReadsEveryMount)
{
    const QByteArray table = "22 1 0:21 / / rw,relatime - overlay overlay rw\n"
                             "36 22 98:0 /mnt1 /mnt/parent\\040dir rw,noatime master:1 - ext3 /dev/root rw\n"
                             "37 22 7:0 / /media/usb rw,nosuid shared:5 master:2 - fuseblk /dev/loop0 rw\n"
                             "38 22 7:0 /sub /bind rw - fuseblk /dev/loop0 rw\n"
                             "39 22 0:50 / /home/u/remote rw - fuse.sshfs host:/ rw\n";
    const struct {
        quint64 id;
        dev_t device;
        QByteArray point, root, type;
    } expected[] = {
        {22, makedev(0, 21), "/", "/", "overlay"},
        {36, makedev(98, 0), "/mnt/parent dir", "/mnt1", "ext3"},
        {37, makedev(7, 0), "/media/usb", "/", "fuseblk"},
        {38, makedev(7, 0), "/bind", "/sub", "fuseblk"},
        {39, makedev(0, 50), "/home/u/remote", "/", "fuse.sshfs"},
    };
    const QList<Mount> mounts = parseMountTable(table);
    ASSERT_EQ(mounts.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < mounts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mounts[i].id, expected[i].id);
        EXPECT_EQ(mounts[i].device, expected[i].device);
        EXPECT_EQ(mounts[i].point, expected[i].point);
        EXPECT_EQ(mounts[i].root, expected[i].root);
        EXPECT_EQ(mounts[i].type, expected[i].type);
    }
}

// This process's own table finds a volume by its device.
TEST(MountTable, FindsTheMountsOfADevice)
{
    TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString point = dir.createDir(QStringLiteral("volume"));
    ScopedMount volume(point);
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(point).constData(), &st), 0);
    const QList<Mount> mounts = mountsOfDevice(st.st_dev);
    ASSERT_EQ(mounts.size(), 1);
    EXPECT_EQ(mounts[0].point, QFile::encodeName(point));
    EXPECT_EQ(mounts[0].root, "/");
    EXPECT_EQ(mounts[0].type, "tmpfs");
    EXPECT_EQ(mounts[0].device, st.st_dev);
}

} // namespace
