#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

using namespace tavil::platform;

namespace {

// The mount table names each mount's device; blanks in its fields are
// written as octal escapes, and a line has a varying number of optional
// fields before the "-" that precedes the file system's type.
TEST(MountTable, MountsOfADevice)
{
    const QByteArray table = "22 1 0:21 / / rw,relatime - overlay overlay rw\n"
                             "36 22 98:0 /mnt1 /mnt/parent\\040dir rw,noatime master:1 - ext3 /dev/root rw\n"
                             "37 22 7:0 / /media/usb rw,nosuid shared:5 master:2 - fuseblk /dev/loop0 rw\n"
                             "38 22 7:0 /sub /bind rw - fuseblk /dev/loop0 rw\n"
                             "39 22 0:50 / /home/u/remote rw - fuse.sshfs host:/ rw\n";
    const struct {
        const char* name;
        dev_t device;
        QList<QByteArray> points, roots, types;
    } cases[] = {
        {"escapedPoint", makedev(98, 0), {"/mnt/parent dir"}, {"/mnt1"}, {"ext3"}},
        {"twoMountsOfOneCard", makedev(7, 0), {"/media/usb", "/bind"}, {"/", "/sub"}, {"fuseblk", "fuseblk"}},
        {"network", makedev(0, 50), {"/home/u/remote"}, {"/"}, {"fuse.sshfs"}},
        {"notMounted", makedev(8, 1), {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> points, roots, types;
        for (const Mount& m : mountsOfDevice(table, c.device)) {
            points.append(m.point);
            roots.append(m.root);
            types.append(m.type);
        }
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(roots, c.roots);
        EXPECT_EQ(types, c.types);
    }
}

} // namespace
