/*
 * Wraps each system call the file-system code makes so that it first asks the injector, whose
 * non-zero errno is returned without touching the system, and otherwise makes the *at call and
 * turns its result into 0 or errno. Every call takes a Loc, a folder descriptor plus a name
 * relative to it; the Loc helpers here derive folders, siblings and last names from one, and
 * openDeepFolder turns an over-long path into such a pair. The plain helpers (Fd, writeAll,
 * makeFolders, readWholeFile) retry interruptions and report failure the same way, as 0 or errno.
 */
#include "platform/linuxsys.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavil::platform::lfs {

namespace {

// The attribute name used by the setxattr, fsetxattr and removexattr calls that take no name of
// their own.
constexpr char kDosAttribName[] = "user.DOSATTRIB";

// Must run straight after the system call, before anything else can overwrite errno.
int result(int r)
{
    return r == 0 ? 0 : errno;
}

} // namespace

// Trailing slashes are trimmed first, so "/a/b/c/" keeps "/a/b" as the folder to open and "c/" as
// the name left in loc->rel.
int openDeepFolder(Loc* loc)
{
    qsizetype end = loc->rel.size();
    while (end > 1 && loc->rel[end - 1] == '/')
        --end;
    const qsizetype lastSlash = loc->rel.lastIndexOf('/', end - 1);
    if (lastSlash < 0)
        return ENAMETOOLONG; // one name that long: no file system holds it
    QByteArray rest = lastSlash == 0 ? QByteArrayLiteral("/") : loc->rel.left(lastSlash);
    auto folder = std::make_shared<Fd>();
    int at = AT_FDCWD;
    while (!rest.isEmpty()) {
        QByteArray part = rest;
        // Each piece is at most PATH_MAX - 1 bytes and ends just before a separator; the first is
        // opened against AT_FDCWD, and every later one against the piece before it.
        if (rest.size() >= PATH_MAX) {
            // The longest piece that still ends at a separator.
            const qsizetype cut = rest.lastIndexOf('/', PATH_MAX - 1);
            // A cut at 0 or none at all means a single name fills the whole limit, and no piece
            // can be split off.
            if (cut <= 0)
                return ENAMETOOLONG;
            part = rest.left(cut);
            rest = rest.mid(cut + 1);
            // A doubled separator must not make the next piece absolute.
            while (rest.startsWith('/'))
                rest.remove(0, 1);
        } else {
            rest.clear();
        }
        // O_PATH is enough because the descriptor only serves as the base of the next openat.
        const int next = ::openat(at, part.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            return errno;
        *folder->out() = next; // the piece before is closed: next holds the way on
        at = next;
    }
    loc->rel = loc->rel.mid(lastSlash + 1);
    loc->dirFd = at;
    loc->keep = std::move(folder);
    return 0;
}

Loc folderOf(const Loc& loc)
{
    // For a held Loc the descriptor is the folder itself, so "." names it and the shared keep
    // holds it open for the new Loc too.
    if (loc.held())
        return Loc{loc.dirFd, QByteArrayLiteral("."), loc.path.left(loc.path.lastIndexOf(u'/')), loc.keep};
    Loc folder;
    folder.rel = folderOf(loc.rel);
    const qsizetype textSlash = loc.path.lastIndexOf(u'/');
    // A path of "/a" or a bare name without a slash gives "/" as its folder text.
    folder.path = textSlash <= 0 ? QStringLiteral("/") : loc.path.left(textSlash);
    return folder;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // For example, "a" gives ".", "/a" gives "/" and "x/y" gives "x".
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

Loc sibling(const Loc& loc, const QByteArray& asciiName)
{
    Loc s;
    s.dirFd = loc.dirFd;
    s.keep = loc.keep;
    const qsizetype slash = loc.rel.lastIndexOf('/');
    // A held Loc's rel is a name inside dirFd, so the new name replaces it whole; otherwise the
    // folder part of rel is kept, its slash included.
    s.rel = loc.held() || slash < 0 ? asciiName : loc.rel.left(slash + 1) + asciiName;
    s.path = loc.path.left(loc.path.lastIndexOf(u'/') + 1) + QString::fromLatin1(asciiName);
    return s;
}

QByteArray lastPartOf(const Loc& loc)
{
    // lastIndexOf returns -1 for a bare name, so mid(0) returns the whole rel.
    return loc.rel.mid(loc.rel.lastIndexOf('/') + 1);
}

QByteArray temporaryName()
{
    // 64 random bits in hex; a clash is still possible, which is why callers such as
    // renameThroughTemporary create it exclusively and retry on EEXIST.
    return ".tavil-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
}

QByteArray pathForXattr(const Loc& loc)
{
    // The xattr calls take no folder descriptor, so a held folder is reached through its /proc
    // entry, which works only where /proc is mounted.
    if (!loc.held())
        return loc.rel;
    return "/proc/self/fd/" + QByteArray::number(loc.dirFd) + '/' + loc.rel;
}

void Fd::reset()
{
    // The error from close is dropped here; close() below is the way to see it.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int Fd::close()
{
    const int fd = m_fd;
    m_fd = -1;
    // m_fd is cleared before closing, so the destructor never closes the same number a second
    // time, even when the close fails.
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

int writeAll(int fd, const char* data, size_t size, const std::function<int()>& beforeEach)
{
    while (size > 0) {
        if (beforeEach) {
            if (const int e = beforeEach())
                return e;
        }
        // After EINTR the loop starts over, so beforeEach runs again before the retried write.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that returns 0 would never finish the loop, so it is reported as EIO.
        if (n == 0)
            return EIO;
        data += n;
        size -= size_t(n);
    }
    return 0;
}

int makeFolders(const QByteArray& path, mode_t wayMode, mode_t lastMode, bool mayMake)
{
    // Starting at 1 skips a leading slash: "/a/b" is checked as "/a" and then "/a/b"; a relative
    // "a/b" is checked as "a" and then "a/b".
    qsizetype from = 1;
    for (;;) {
        const qsizetype slash = path.indexOf('/', from);
        const QByteArray part = slash < 0 ? path : path.first(slash);
        struct stat st {};
        // stat follows links, so a link to a folder counts as a folder on the way.
        if (::stat(part.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
        } else if (errno != ENOENT || !mayMake) {
            return errno;
        } else if (::mkdir(part.constData(), slash < 0 ? lastMode : wayMode) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash < 0)
            return 0;
        from = slash + 1;
    }
}

int readWholeFile(const QByteArray& path, QByteArray* out, const std::function<void()>& afterBlock, bool* notAFile)
{
    constexpr qsizetype kBlock = 64 * 1024;
    out->clear();
    if (notAFile)
        *notAFile = false;
    // The type is checked on the opened descriptor, so the file that is read is the one that was
    // checked.
    const Fd file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return errno;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode)) {
        if (notAFile)
            *notAFile = true;
        return EINVAL;
    }
    QByteArray data;
    // st_size only sizes the reservation; reading goes on until end of file, so a file that grows
    // meanwhile is still read to its end.
    if (st.st_size > 0)
        data.reserve(qsizetype(st.st_size));
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(file.get(), block.data(), size_t(block.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        data.append(block.constData(), qsizetype(n));
        if (afterBlock)
            afterBlock();
    }
    *out = std::move(data);
    return 0;
}

int Sys::renameNoReplace(const Loc& from, const Loc& to) const
{
    if (const int e = fault("renameat2", to.path))
        return e;
    // EINVAL or ENOSYS here makes moveNoReplace fall back to link or placeholder moves.
    return result(::renameat2(from.dirFd, from.c(), to.dirFd, to.c(), RENAME_NOREPLACE));
}

int Sys::plainRename(const Loc& from, const Loc& to) const
{
    if (const int e = fault("rename", to.path))
        return e;
    return result(::renameat(from.dirFd, from.c(), to.dirFd, to.c()));
}

int Sys::link(const Loc& from, const Loc& to) const
{
    if (const int e = fault("link", to.path))
        return e;
    // Flags 0: a symbolic link is linked itself, not what it points to.
    return result(::linkat(from.dirFd, from.c(), to.dirFd, to.c(), 0));
}

int Sys::unlink(const Loc& loc) const
{
    if (const int e = fault("unlink", loc.path))
        return e;
    return result(::unlinkat(loc.dirFd, loc.c(), 0));
}

int Sys::rmdir(const Loc& loc) const
{
    if (const int e = fault("rmdir", loc.path))
        return e;
    return result(::unlinkat(loc.dirFd, loc.c(), AT_REMOVEDIR));
}

int Sys::mkdir(const Loc& loc) const
{
    if (const int e = fault("mkdir", loc.path))
        return e;
    // The mode is reduced by the process umask.
    return result(::mkdirat(loc.dirFd, loc.c(), 0777));
}

int Sys::chmod(const Loc& loc, mode_t mode) const
{
    if (const int e = fault("chmod", loc.path))
        return e;
    return result(::fchmodat(loc.dirFd, loc.c(), mode, 0));
}

int Sys::fchmod(int fd, const QString& path, mode_t mode) const
{
    if (const int e = fault("chmod", path))
        return e;
    return result(::fchmod(fd, mode));
}

int Sys::open(const Loc& loc, int flags, mode_t mode, int* fd) const
{
    *fd = -1;
    if (const int e = fault("open", loc.path))
        return e;
    int r;
    do {
        r = ::openat(loc.dirFd, loc.c(), flags | O_CLOEXEC, mode);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return errno;
    *fd = r;
    return 0;
}

int Sys::writeAll(int fd, const QString& path, const char* data, size_t size) const
{
    return lfs::writeAll(fd, data, size, [&] { return fault("write", path); });
}

int Sys::fsync(int fd, const QString& path) const
{
    if (const int e = fault("fsync", path))
        return e;
    int r;
    do {
        r = ::fsync(fd);
    } while (r < 0 && errno == EINTR);
    return result(r);
}

int Sys::linkTemporary(int fd, const Loc& to) const
{
    if (const int e = fault("linkat", to.path))
        return e;
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
    // AT_SYMLINK_FOLLOW on the /proc link names the file open on fd itself, such as an unnamed
    // temporary file.
    if (::linkat(AT_FDCWD, procPath.constData(), to.dirFd, to.c(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int e = errno;
    // The AT_EMPTY_PATH form is tried only when /proc is missing; any other error is returned as
    // it is.
    if (e == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        // No /proc: this form needs more privilege, but may be allowed.
        return result(::linkat(fd, "", to.dirFd, to.c(), AT_EMPTY_PATH));
    }
    return e;
}

int Sys::utimens(const Loc& loc, const struct timespec times[2]) const
{
    if (const int e = fault("utimensat", loc.path))
        return e;
    // The link's own times are set, not those of its target.
    return result(::utimensat(loc.dirFd, loc.c(), times, AT_SYMLINK_NOFOLLOW));
}

int Sys::futimens(int fd, const QString& path, const struct timespec times[2]) const
{
    if (const int e = fault("utimensat", path))
        return e;
    return result(::futimens(fd, times));
}

int Sys::setxattr(const Loc& loc, const QByteArray& value) const
{
    if (const int e = fault("setxattr", loc.path))
        return e;
    return result(::lsetxattr(pathForXattr(loc).constData(), kDosAttribName, value.constData(),
                              size_t(value.size()), 0));
}

int Sys::fsetxattr(int fd, const QString& path, const QByteArray& value) const
{
    return fsetxattr(fd, path, kDosAttribName, value);
}

int Sys::fsetxattr(int fd, const QString& path, const char* name, const QByteArray& value) const
{
    if (const int e = fault("setxattr", path))
        return e;
    return result(::fsetxattr(fd, name, value.constData(), size_t(value.size()), 0));
}

int Sys::removexattr(const Loc& loc) const
{
    return result(::lremovexattr(pathForXattr(loc).constData(), kDosAttribName));
}

int Sys::setNamedXattr(const Loc& loc, const char* name, const QByteArray& value) const
{
    if (const int e = fault("setxattr", loc.path))
        return e;
    return result(::lsetxattr(pathForXattr(loc).constData(), name, value.constData(), size_t(value.size()), 0));
}

int Sys::fatAttributes(int fd, const QString& path, unsigned long request, quint32* attrs) const
{
    if (const int e = fault("ioctl", path))
        return e;
    // The injector is asked before the fake card, and when a fake card is given the ioctl is never
    // made.
    if (m_fatCard)
        return (*m_fatCard)(request, path, attrs);
    return ::ioctl(fd, request, attrs) == 0 ? 0 : errno;
}

int lstatAt(const Loc& loc, struct stat* st)
{
    // Unlike the Sys calls, these two never pass through the injector.
    return ::fstatat(loc.dirFd, loc.c(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int statAt(const Loc& loc, struct stat* st)
{
    return ::fstatat(loc.dirFd, loc.c(), st, 0) == 0 ? 0 : errno;
}

} // namespace tavil::platform::lfs
