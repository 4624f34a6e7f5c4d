/*
 * Probes the disk directly, below Qt where it matters. Single-path helpers check stat data, times
 * and extended attributes. treeOf snapshots file contents for before-and-after comparisons. The
 * chain helpers build, count and remove trees too deep for one path, walking a folder at a time
 * through descriptors so no call ever gets a path longer than one name.
 */
#include "tests/common/fsprobe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavil::test {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path)
{
    // lstat describes a symbolic link itself, not its target.
    struct stat st {};
    ::lstat(native(path).constData(), &st);
    return st;
}

bool setTimes(const QString& path, timespec access, timespec write)
{
    const timespec ts[2] = {access, write};
    // Flags 0 follows a symbolic link, so the target's times change, not the link's.
    return ::utimensat(AT_FDCWD, native(path).constData(), ts, 0) == 0;
}

bool userXattrsWork(const QString& path)
{
    // Any failure, including a file system without user attributes, counts as no support.
    if (::setxattr(native(path).constData(), "user.tavil-probe", "1", 1, 0) != 0)
        return false;
    ::removexattr(native(path).constData(), "user.tavil-probe");
    return true;
}

bool userXattrsIn(const QString& folder)
{
    // The probe file is made directly in folder and unlinked whether or not the attribute was
    // stored.
    const QByteArray p = native(folder + "/.xattr-probe");
    QFile f(QFile::decodeName(p));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    const bool ok = ::setxattr(p.constData(), "user.tavil-probe", "1", 1, 0) == 0;
    ::unlink(p.constData());
    return ok;
}

QStringList treeOf(const QString& root)
{
    QStringList out;
    // Hidden files are included but folders are not listed, so an empty folder leaves no trace.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened still appears, with content "?".
        const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
        out.append(QDir(root).relativeFilePath(path) + u'=' + QString::fromUtf8(data));
    }
    out.sort();
    return out;
}

namespace {

// Opens name in the folder at as the way on (at itself closed).
int descend(int at, const char* name)
{
    // O_PATH gives a handle only to walk through, so the folder itself needs no read permission.
    const int next = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(at);
    return next;
}

void removeTreeAt(int at, const char* name)
{
    // With O_NOFOLLOW a symbolic link fails to open as a folder, so it is unlinked as an entry and
    // its target is never entered; a plain file takes the same path.
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        (void)::unlinkat(at, name, 0);
        return;
    }
    // fdopendir takes over fd and closedir closes it; fd is closed by hand only when fdopendir
    // fails.
    if (DIR* d = ::fdopendir(fd)) {
        while (const struct dirent* e = ::readdir(d)) {
            // Children are removed relative to fd, so each level holds one descriptor and no path
            // grows with depth.
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                removeTreeAt(fd, e->d_name);
        }
        ::closedir(d);
    } else {
        ::close(fd);
    }
    (void)::unlinkat(at, name, AT_REMOVEDIR);
}

} // namespace

bool makeChain(const QString& top, const QByteArray& part, int depth, const char* file)
{
    int at = ::open(native(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && at >= 0; ++i) {
        // Each step makes the folder, enters it, then creates the file with O_EXCL, so an existing
        // folder or file of that name fails the whole call.
        if (::mkdirat(at, part.constData(), 0755) != 0) {
            ::close(at);
            return false;
        }
        at = descend(at, part.constData());
        const int f = at < 0 ? -1 : ::openat(at, file, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (f < 0) {
            if (at >= 0)
                ::close(at);
            return false;
        }
        ::close(f);
    }
    // With depth 0 nothing is made, and the result only says whether top could be opened.
    const bool made = at >= 0;
    if (made)
        ::close(at);
    return made;
}

int countInChain(const QString& top, const QByteArray& part, int depth, const char* name)
{
    int count = 0;
    int at = ::open(native(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // The loop runs depth + 1 times, top first; after the last check the handle is closed and at
    // becomes -1, which ends the loop.
    for (int i = 0; i <= depth && at >= 0; ++i) {
        struct stat st;
        if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            ++count;
        at = i < depth ? descend(at, part.constData()) : (::close(at), -1);
    }
    if (at >= 0)
        ::close(at);
    return count;
}

void removeTree(const QString& path)
{
    // AT_FDCWD makes a relative path start from the current folder.
    removeTreeAt(AT_FDCWD, native(path).constData());
}

} // namespace tavil::test
