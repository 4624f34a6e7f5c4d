#include "platform/fsname.h"
#include "platform/linuxops.h"
#include "platform/volumes.h"

#include <QDateTime>
#include <QList>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The freedesktop trash: the user's own under the data folder for files of
// the same volume, else the volume's ($topdir/.Trash/$uid or
// $topdir/.Trash-$uid). Everything is done in bytes, so a name that is not
// UTF-8 goes into the trash (and comes back out of it) unchanged.

namespace tavil::platform::lfs {

namespace {

Loc absolute(const QByteArray& bytes)
{
    return Loc{AT_FDCWD, bytes, nameFromBytes(bytes), {}};
}

bool isAbsolute(const QByteArray& path)
{
    return path.startsWith('/');
}

QByteArray dataHome()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (isAbsolute(xdg))
        return xdg;
    const QByteArray home = qgetenv("HOME");
    if (!isAbsolute(home))
        return {};
    return home + "/.local/share";
}

// A trash folder that is a real folder of this user, not a link.
bool ownTrashFolder(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool isUnder(const QByteArray& path, const QByteArray& folder)
{
    if (folder == "/")
        return true;
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}

// The folder that holds loc, with every link on the way resolved: where the
// entry really is, whatever path led to it.
QByteArray realFolderOf(const Loc& loc)
{
    const Loc folder = folderOf(loc);
    if (folder.held()) {
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(folder.dirFd);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
        if (n <= 0 || size_t(n) >= sizeof buffer)
            return {};
        return QByteArray(buffer, n);
    }
    char* real = ::realpath(folder.c(), nullptr);
    if (!real)
        return {};
    const QByteArray out(real);
    std::free(real);
    return out;
}

// Whether point is the top of that mount now, not hidden by another one
// mounted over it.
bool reachable(const QByteArray& point, const Mount& mount)
{
    struct statx sx;
    if (::statx(AT_FDCWD, point.constData(), AT_STATX_SYNC_AS_STAT, STATX_MNT_ID, &sx) != 0)
        return false;
    if (sx.stx_mask & STATX_MNT_ID)
        return sx.stx_mnt_id == mount.id;
    return makedev(sx.stx_dev_major, sx.stx_dev_minor) == mount.device;
}

// The top of the volume that holds loc, an entry of device in realFolder:
// the mount it is reached through where the kernel tells it (exact even
// where a file's device is not its mount's, as in btrfs subvolumes), else
// the mount of that device the folder lies under, else one that shows the
// whole file system. Found by the entry itself, never by the text of its
// path, so a path through a link to another volume finds that volume. Empty
// when no top of its mount can be reached.
QByteArray volumeTopOf(const Loc& loc, dev_t device, const QByteArray& realFolder)
{
    const QList<Mount> mounts = systemMounts();
    struct statx sx;
    if (::statx(loc.dirFd, loc.c(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, STATX_MNT_ID, &sx) == 0
        && (sx.stx_mask & STATX_MNT_ID)) {
        for (const Mount& m : mounts) {
            if (m.id == sx.stx_mnt_id)
                return reachable(m.point, m) ? m.point : QByteArray();
        }
    }
    const QList<Mount> ofDevice = mountsOfDevice(device);
    QByteArray best;
    for (const Mount& m : ofDevice) {
        if ((best.isEmpty() || m.point.size() > best.size()) && isUnder(realFolder, m.point) && reachable(m.point, m))
            best = m.point;
    }
    if (!best.isEmpty())
        return best;
    for (const Mount& m : ofDevice) {
        if (m.root == "/" && reachable(m.point, m))
            return m.point;
    }
    return {};
}

// Letters, digits, "/" and the marks that need no escaping stay; every other
// byte is written %XX, so the info file holds the exact bytes of the name.
QByteArray escapedPath(const QByteArray& path)
{
    static const char kKeep[] = "-_.!~*'()/";
    QByteArray out;
    for (const char ch : path) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')
            || (b != 0 && std::strchr(kKeep, b) != nullptr))
            out += ch;
        else
            out += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

struct TrashCandidate {
    QByteArray folder;     // holds files/ and info/
    QByteArray pathPrefix; // what the info file's path is relative to ("" = absolute)
};

// 0 when the entry went into this trash; EXDEV when this trash is on
// another mount; any other errno is a failure.
int trashInto(const Sys& sys, const Loc& loc, const QByteArray& absolutePath, const TrashCandidate& trash)
{
    const QByteArray files = trash.folder + "/files";
    const QByteArray info = trash.folder + "/info";
    if (const int e = makeFolders(files, 0755, 0700))
        return e;
    if (const int e = makeFolders(info, 0755, 0700))
        return e;

    QByteArray recorded = absolutePath;
    if (!trash.pathPrefix.isEmpty())
        recorded = absolutePath.mid(trash.pathPrefix == "/" ? 1 : trash.pathPrefix.size() + 1);
    const QByteArray contents = "[Trash Info]\nPath=" + escapedPath(recorded) + "\nDeletionDate="
                                + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
                                + "\n";

    const QByteArray name = absolutePath.mid(absolutePath.lastIndexOf('/') + 1);
    for (int n = 1; n < 10000; ++n) {
        const QByteArray candidate = n == 1 ? name : name + '.' + QByteArray::number(n);
        // The info file is made first and exclusively: it reserves the name.
        const Loc infoLoc = absolute(info + '/' + candidate + ".trashinfo");
        Fd fd;
        const int opened = sys.open(infoLoc, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd.out());
        if (opened == EEXIST)
            continue;
        if (opened != 0)
            return opened;
        const int written = sys.writeAll(fd.get(), infoLoc.path, contents.constData(), size_t(contents.size()));
        fd.reset();
        if (written != 0) {
            ::unlink(infoLoc.c());
            return written;
        }
        // The info file reserves the name; the move never replaces either,
        // whatever the file system offers.
        const int moved = moveNoReplace(sys, loc, absolute(files + '/' + candidate));
        if (moved == 0)
            return 0;
        ::unlink(infoLoc.c());
        if (moved != EEXIST)
            return moved;
    }
    return EEXIST;
}

} // namespace

FsStatus trashEntry(const Sys& sys, const Loc& loc)
{
    struct stat st;
    if (const int e = lstatAt(loc, &st))
        return statusFromErrno(e, ErrnoContext::Source);
    QByteArray absolutePath;
    if (!nameToBytes(loc.path, &absolutePath) || !isAbsolute(absolutePath))
        return FsStatus{Err::BadName, 0, false};

    const QByteArray data = dataHome();
    if (!data.isEmpty() && makeFolders(data, 0755, 0700) == 0) {
        struct stat home;
        if (::stat(data.constData(), &home) == 0 && home.st_dev == st.st_dev) {
            // A file of the data folder's own volume has that one trash: when
            // it can't be used the file stays, rather than going to a trash at
            // the top of the volume where the user would never look.
            const QByteArray own = data + "/Trash";
            struct stat existing;
            if (::lstat(own.constData(), &existing) == 0 && !ownTrashFolder(own))
                return FsStatus{Err::Access, ENOTDIR, false};
            const int e = trashInto(sys, loc, absolutePath, {own, {}});
            if (e == 0)
                return {};
            // The same device through another mount (a bind mount) can't be
            // reached by a rename; its own top is tried below.
            if (e != EXDEV)
                return FsStatus{e == ENOENT ? Err::NotFound : Err::Access, e, false};
        }
    }
    QByteArray realFolder = realFolderOf(loc);
    if (realFolder.isEmpty())
        realFolder = absolutePath.left(std::max<qsizetype>(1, absolutePath.lastIndexOf('/')));
    const QByteArray top = volumeTopOf(loc, st.st_dev, realFolder);
    if (top.isEmpty())
        return FsStatus{Err::Access, EXDEV, false};
    const QByteArray topPrefix = top == "/" ? QByteArray() : top;
    // Recorded where the entry really is: relative to the top of the volume
    // when it lies below it, else as a whole path.
    QByteArray recordedFrom;
    if (isUnder(realFolder, top)) {
        absolutePath = (realFolder == "/" ? QByteArray() : realFolder) + '/' + lastPartOf(loc);
        recordedFrom = top;
    }
    const QByteArray uid = QByteArray::number(::getuid());
    QList<TrashCandidate> candidates;
    struct stat shared;
    const QByteArray sharedTrash = topPrefix + "/.Trash";
    // The volume's shared trash counts only as a sticky folder that is not
    // a link.
    if (::lstat(sharedTrash.constData(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX))
        candidates.append({sharedTrash + '/' + uid, recordedFrom});
    candidates.append({topPrefix + "/.Trash-" + uid, recordedFrom});

    int last = EXDEV;
    for (const TrashCandidate& trash : std::as_const(candidates)) {
        struct stat existing;
        if (::lstat(trash.folder.constData(), &existing) == 0 && !ownTrashFolder(trash.folder))
            continue; // someone else's, or a link: never put files there
        last = trashInto(sys, loc, absolutePath, trash);
        if (last == 0)
            return {};
        if (last != EXDEV && last != EACCES && last != EPERM && last != EROFS)
            break;
    }
    // Not trashed: the entry stays where it was.
    return FsStatus{last == ENOENT ? Err::NotFound : Err::Access, last, false};
}

} // namespace tavil::platform::lfs
