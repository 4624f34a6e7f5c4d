#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/types.h>

namespace tavil::platform {

// The "drives" of the program: the mounted volumes, each shown by its root
// path ("/" first).
class Volumes {
public:
    virtual ~Volumes() = default;
    virtual QStringList roots() = 0;
    // False for a volume that can't be read now (a disc drive without a disc).
    virtual bool isReady(const QString& root) = 0;
};

// The volumes of this machine that hold files (no proc, sysfs and the like).
class SystemVolumes final : public Volumes {
public:
    QStringList roots() override;
    bool isReady(const QString& root) override;
};

// The volume that holds path: the longest root that is a whole-part prefix
// of it ("/" when no other is).
QString volumeOf(const QStringList& roots, const QString& path);

// A mount of a file system, as the kernel's mount table lists it.
struct Mount {
    quint64 id = 0;   // the mount's id, as statx's stx_mnt_id gives it
    dev_t device = 0; // its device, as stat's st_dev gives it
    QByteArray point; // where it is mounted, in bytes ("\\040" and the like undone)
    QByteArray root;  // the folder of the file system shown there: "/" for all of it
    QByteArray type;  // "ext4", "fuseblk", "fuse.sshfs"
};

// The mounts of a mount table's text (the lines of /proc/self/mountinfo),
// in its order.
QList<Mount> parseMountTable(const QByteArray& table);
// This process's own mounts.
QList<Mount> systemMounts();
// Those of this process's mounts that show the device (a stat's st_dev).
QList<Mount> mountsOfDevice(dev_t device);

} // namespace tavil::platform
