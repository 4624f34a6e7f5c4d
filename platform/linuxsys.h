#pragma once

// The system-call layer under LinuxFileSystem: every call that can fail goes
// through Sys, so a test can make it fail, and every path reaches the system
// as a Loc, a folder descriptor and a name in it. The plain helpers below
// (a descriptor, writing everything, making folders, reading a whole file)
// are the one copy of each for every part of the program that talks to the
// system.

#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace tavil::platform::lfs {

using Injector = std::function<int(const char* call, const QString& path)>;
// Stands for a kernel FAT card's attribute byte (FAT_IOCTL_GET_ATTRIBUTES,
// FAT_IOCTL_SET_ATTRIBUTES, told by request): reads or writes *attrs for the
// entry at path and returns 0 or the errno the kernel would give.
using FatCardFake = std::function<int(unsigned long request, const QString& path, quint32* attrs)>;

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    int* out()
    {
        reset();
        return &m_fd;
    }
    void reset();
    // Closes now, with the error the close reports (some file systems tell
    // a full disk only here): 0 or errno.
    int close();

private:
    int m_fd = -1;
};

// A path as the *at system calls take it: relative to a held folder, or the
// whole path against AT_FDCWD. `path` is the program's text of it, for
// fault injection.
struct Loc {
    int dirFd = AT_FDCWD;
    QByteArray rel;
    QString path;
    // The folder opened for this path alone (see openDeepFolder), closed
    // when the last copy of the Loc goes.
    std::shared_ptr<const Fd> keep;

    const char* c() const { return rel.constData(); }
    bool held() const { return dirFd != AT_FDCWD; }
};

// A whole path of PATH_MAX bytes or more, which no system call takes: its
// folder is opened a part at a time, each part relative to the one before,
// and loc then names its last part in that folder. 0 or the errno of the
// part that could not be opened (ENOENT, ENOTDIR, EACCES ...).
int openDeepFolder(Loc* loc);

// The folder that holds loc, as a Loc of its own.
Loc folderOf(const Loc& loc);
// The folder part of a path: "." for a bare name, "/" for an entry of the root.
QByteArray folderOf(const QByteArray& path);
// A name beside loc, in the same folder; an ASCII name (the temporary names
// of copies).
Loc sibling(const Loc& loc, const QByteArray& asciiName);
// The last part of loc's name, as bytes.
QByteArray lastPartOf(const Loc& loc);
// A hidden name of the program's own for an entry on its way somewhere
// (".tavil-<random>.tmp"): taken by nobody else, and a fresh one each time.
QByteArray temporaryName();
// A path the path-only calls (the xattr family) can take: the whole path, or
// the held folder through /proc/self/fd.
QByteArray pathForXattr(const Loc& loc);

// Each call returns 0 or the errno value. The fault names are those of
// LinuxFileSystem::injectErrno.
class Sys {
public:
    explicit Sys(const Injector& injector, const FatCardFake* fatCard = nullptr)
        : m_injector(injector), m_fatCard(fatCard && *fatCard ? fatCard : nullptr)
    {
    }

    int fault(const char* call, const QString& path) const
    {
        return m_injector ? m_injector(call, path) : 0;
    }

    int renameNoReplace(const Loc& from, const Loc& to) const;
    // Replaces an existing target: only onto the program's own placeholder,
    // where a file system has neither RENAME_NOREPLACE nor hard links.
    int plainRename(const Loc& from, const Loc& to) const;
    int link(const Loc& from, const Loc& to) const; // never follows a link
    int unlink(const Loc& loc) const;
    int rmdir(const Loc& loc) const;
    int mkdir(const Loc& loc) const;
    int chmod(const Loc& loc, mode_t mode) const; // only for entries that are not links
    int fchmod(int fd, const QString& path, mode_t mode) const;
    int open(const Loc& loc, int flags, mode_t mode, int* fd) const;
    // Writes everything, through short writes and interruptions.
    int writeAll(int fd, const QString& path, const char* data, size_t size) const;
    int fsync(int fd, const QString& path) const;
    // Gives an unnamed temporary file its name; never replaces.
    int linkTemporary(int fd, const Loc& to) const;
    int utimens(const Loc& loc, const struct timespec times[2]) const; // the entry itself, links too
    int futimens(int fd, const QString& path, const struct timespec times[2]) const;
    int setxattr(const Loc& loc, const QByteArray& value) const;
    int fsetxattr(int fd, const QString& path, const QByteArray& value) const; // the stored attributes
    int fsetxattr(int fd, const QString& path, const char* name, const QByteArray& value) const;
    int removexattr(const Loc& loc) const;
    // An attribute of a file system's own (system.ntfs_attrib_be ...).
    int setNamedXattr(const Loc& loc, const char* name, const QByteArray& value) const;
    // The FAT attribute byte of the entry opened as fd ("ioctl" faults).
    int fatAttributes(int fd, const QString& path, unsigned long request, quint32* attrs) const;
    // A fake FAT card stands in for the kernel's.
    bool fakeFatCard() const { return m_fatCard != nullptr; }

private:
    const Injector& m_injector;
    const FatCardFake* m_fatCard = nullptr;
};

// Writes everything, through short writes and interruptions: 0 or errno.
// beforeEach, where given, runs before every write and stops it with the
// errno it returns.
int writeAll(int fd, const char* data, size_t size, const std::function<int()>& beforeEach = {});

// Makes the folder at path and every folder missing on the way to it: those
// on the way with wayMode, the last with lastMode. Where mayMake is false,
// only looks that they are all there. 0, ENOTDIR where a part is not a
// folder, or the errno of the step that failed.
int makeFolders(const QByteArray& path, mode_t wayMode, mode_t lastMode, bool mayMake = true);

// The whole content of the regular file at path, read in blocks (afterBlock
// runs after each), into *out only when all of it was read. Opened without
// blocking: a FIFO would otherwise hold the caller until someone writes into
// it. 0 or errno: EISDIR for a folder, EINVAL for anything else that is not
// a regular file (a FIFO, a socket, a device: it may never end), and then
// *notAFile, where given, is set.
int readWholeFile(const QByteArray& path, QByteArray* out, const std::function<void()>& afterBlock = {},
                  bool* notAFile = nullptr);

// lstat of loc: 0 or errno.
int lstatAt(const Loc& loc, struct stat* st);
// stat of loc, following a final link.
int statAt(const Loc& loc, struct stat* st);

} // namespace tavil::platform::lfs
