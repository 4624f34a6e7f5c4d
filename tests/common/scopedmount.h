#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include <sys/mount.h>

namespace tavil::test {

// A small tmpfs laid over a folder, taken away again at the latest when this
// goes: what a removable disk that is put in or pulled out does to a folder.
// Mounting needs the right to (root outside a restricting container); tests
// skip when mounted() is false.
class ScopedMount {
public:
    explicit ScopedMount(const QString& over, const char* options = "size=1m") : m_over(over.toUtf8())
    {
        m_mounted = ::mount("tmpfs", m_over.constData(), "tmpfs", 0, options) == 0;
    }
    ~ScopedMount() { unmount(); }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool mounted() const { return m_mounted; }
    // From now on the tmpfs refuses every change (EROFS), as a card with its
    // lock switch set does. False when it could not be remounted.
    bool remountReadOnly()
    {
        return m_mounted && ::mount(nullptr, m_over.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // The folder beneath shows again; a process still inside keeps the
    // mount until it leaves.
    void unmount()
    {
        if (m_mounted)
            ::umount2(m_over.constData(), MNT_DETACH);
        m_mounted = false;
    }

private:
    QByteArray m_over;
    bool m_mounted = false;
};

// A fresh ext2 file system made in the file `image` (in a test's temporary
// folder) and mounted over the folder `over` through a loop device: a card
// put in. Its inodes are 128 bytes, as on old cards and images, so it keeps
// no birth time. Unmounted and its loop device given back at the latest when
// this goes. Needs root, a loop device and mkfs.ext2; tests skip with
// problem() when mounted() is false.
class ScopedLoopMount {
public:
    ScopedLoopMount(const QString& image, const QString& over);
    // The same image put in again: the file system as it was left.
    ScopedLoopMount(const QString& image, const QString& over, bool reuse);
    ~ScopedLoopMount();
    ScopedLoopMount(const ScopedLoopMount&) = delete;
    ScopedLoopMount& operator=(const ScopedLoopMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString problem() const { return m_problem; }
    // The card taken out. False when something still held the volume (it is
    // then taken away lazily, as ScopedMount does).
    bool unmount();

private:
    void attach(const QString& image, bool reuse);

    QByteArray m_over;
    QByteArray m_device; // /dev/loopN
    int m_loopFd = -1;
    bool m_mounted = false;
    QString m_problem;
};

// The folder `lower` seen through an overlay mounted on scratch/merged, with
// its writable layer in scratch/upper: the file system of a live system or a
// container. The lower folder is filled first and left alone afterwards.
// Taken away at the latest when this goes; tests skip when mounted() is false.
class ScopedOverlay {
public:
    ScopedOverlay(const QString& lower, const QString& scratch);
    ~ScopedOverlay();
    ScopedOverlay(const ScopedOverlay&) = delete;
    ScopedOverlay& operator=(const ScopedOverlay&) = delete;

    bool mounted() const { return m_mounted; }
    QString merged() const { return m_merged; }

private:
    QString m_merged;
    bool m_mounted = false;
};

// A fresh card formatted in the file `image` (in a test's temporary folder)
// and mounted over the folder `over`, as a desktop mounts a memory card or a
// USB disk: exFAT by exfat-fuse (through a loop device), NTFS by ntfs-3g,
// FAT32 by the kernel's vfat (through a loop device; only where the kernel
// has it). A FUSE driver runs as a child of the test, so unmount() waits
// until it has written everything back and the image can be read again, and
// a driver that hangs is killed, never waited for long. Needs root, the
// driver (/dev/fuse for the FUSE ones) and its mkfs; tests skip with
// problem() when mounted() is false.
class ScopedCard {
public:
    enum class Type { Exfat, Ntfs, Vfat };
    ScopedCard(Type type, const QString& image, const QString& over);
    // The same image put in again: the file system as it was left.
    ScopedCard(Type type, const QString& image, const QString& over, bool reuse);
    ~ScopedCard();
    ScopedCard(const ScopedCard&) = delete;
    ScopedCard& operator=(const ScopedCard&) = delete;

    bool mounted() const { return m_mounted; }
    QString problem() const { return m_problem; }
    static const char* name(Type type);
    // The card taken out, its driver gone. False when it had to be forced.
    bool unmount();

private:
    struct Driver;
    QByteArray m_over;
    std::unique_ptr<Driver> m_driver;
    int m_loopFd = -1;
    bool m_mounted = false;
    QString m_problem;
};

} // namespace tavil::test
