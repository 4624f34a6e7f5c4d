#include "platform/linuxfilesystem.h"

#include "platform/dosattrib.h"
#include "platform/fsname.h"
#include "platform/linuxblob.h"
#include "platform/linuxcard.h"
#include "platform/linuxops.h"
#include "platform/linuxsys.h"
#include "platform/linuxwatch.h"
#include "platform/names.h"
#include "platform/volumes.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <climits>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace tavil::platform {

using lfs::Loc;
using lfs::Sys;

namespace {

FsStatus fail(Err err, int sysErrno = 0)
{
    return FsStatus{err, sysErrno, false};
}

// The path without closing separators ("/" stays "/").
QStringView withoutTrailingSeparators(QStringView path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

mode_t currentUmask()
{
    // Read without changing it: umask() itself can only be read by setting
    // it, which would race with other threads creating files.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("Umask:")) {
                bool okNumber = false;
                const uint value = line.mid(6).trimmed().toUInt(&okNumber, 8);
                if (okNumber)
                    return mode_t(value);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

QDateTime localTime(qint64 seconds)
{
    // The rules of that date, not today's offset.
    return QDateTime::fromSecsSinceEpoch(seconds);
}

// The mount's id that is never handed out again while the kernel runs
// (Linux 6.8 and later); older headers lack the name. An older kernel
// leaves the bit out of the answer.
constexpr unsigned kStatxMntIdUnique = 0x4000U;
// statfs f_type of an overlay mount.
constexpr __fsword_t kOverlayMagic = 0x794c7630;

bool statxOf(const Loc& loc, struct statx* sx)
{
    return ::statx(loc.dirFd, loc.c(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                   STATX_BASIC_STATS | STATX_BTIME, sx)
        == 0;
}

bool isNetworkFuse(dev_t device)
{
    // The kind of a FUSE mount is only known from the mount table.
    static const char* const kNetworkTypes[] = {
        "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.gcsfuse", "fuse.curlftpfs",
        "fuse.smbnetfs", "fuse.glusterfs", "fuse.ceph-fuse", "fuse.davfs", "fuse.gvfsd-fuse",
    };
    const QList<Mount> mounts = mountsOfDevice(device);
    for (const Mount& mount : mounts) {
        for (const char* type : kNetworkTypes) {
            if (mount.type == type)
                return true;
        }
    }
    return false;
}

// A link moved across file systems stays a link: the same link made anew
// there (never replacing), then the old one removed.
FsStatus moveLink(const Sys& sys, const Loc& from, const Loc& to)
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlinkat(from.dirFd, from.c(), buffer, sizeof buffer);
    if (n < 0)
        return statusFromErrno(errno, ErrnoContext::Source);
    if (size_t(n) >= sizeof buffer)
        return fail(Err::Access, ENAMETOOLONG);
    const QByteArray linkText(buffer, n);
    if (::symlinkat(linkText.constData(), to.dirFd, to.c()) != 0)
        return statusFromErrno(errno, ErrnoContext::Folder);
    if (const int e = sys.unlink(from)) {
        (void)sys.unlink(to);
        return statusFromErrno(e, ErrnoContext::Source);
    }
    return {};
}

// A failure to give target its name, told by what is still there: a name
// the file system can't hold. Cards and Windows disks refuse the characters
// Windows forbids (the kernel's FAT driver says EINVAL, exfat-fuse ENOENT
// as if a folder were missing), and any file system refuses a name past its
// length. The source (where there is one) and the target's folder still
// being there, and the target not, is what tells it from a vanished file.
FsStatus refusedName(const FsStatus& st, const Loc* source, const Loc& target)
{
    if (st.ok() || st.reading || st.notAFile)
        return st;
    const int e = st.sysErrno;
    if (e == ENAMETOOLONG)
        return fail(Err::BadName, e);
    if (e != EINVAL && e != ENOENT && e != EILSEQ)
        return st;
    struct stat sb;
    if (source != nullptr && lfs::lstatAt(*source, &sb) != 0)
        return st;
    // A held folder that was removed is still found through its
    // descriptor, but with no link left.
    if (lfs::statAt(lfs::folderOf(target), &sb) != 0 || !S_ISDIR(sb.st_mode) || sb.st_nlink == 0
        || lfs::lstatAt(target, &sb) == 0)
        return st;
    return fail(Err::BadName, e);
}

} // namespace

LinuxFileSystem::LinuxFileSystem() = default;

LinuxFileSystem::~LinuxFileSystem()
{
    for (const Held& held : std::as_const(m_held))
        ::close(held.fd);
}

const LinuxFileSystem::Held* LinuxFileSystem::heldFolder(QStringView folder) const
{
    for (const Held& held : m_held) {
        if (held.folder == folder)
            return &held;
    }
    return nullptr;
}

FsStatus LinuxFileSystem::locate(const QString& path, Loc* loc) const
{
    // A closing "/" stays: it makes the path a folder's, and a file under
    // such a path is not found.
    loc->path = path;
    loc->dirFd = AT_FDCWD;
    if (path.isEmpty())
        return fail(Err::BadName);
    if (!m_held.isEmpty()) {
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash >= 0 && slash + 1 < path.size()) {
            const Held* held = heldFolder(slash == 0 ? QStringView(u"/") : QStringView(path).left(slash));
            if (held) {
                // Only the name is needed: the folder is the open one.
                if (!nameToBytes(QStringView(path).mid(slash + 1), &loc->rel))
                    return fail(Err::BadName);
                loc->dirFd = held->fd;
                return {};
            }
        }
    }
    if (!nameToBytes(path, &loc->rel))
        return fail(Err::BadName);
    // A folder deep in a tree can have a path longer than any system call
    // takes; it is reached a part at a time.
    if (loc->rel.size() >= PATH_MAX) {
        if (const int e = lfs::openDeepFolder(loc))
            return statusFromErrno(e, ErrnoContext::Folder);
    }
    return {};
}

FsStatus LinuxFileSystem::locateTarget(const QString& path, Loc* loc) const
{
    const QStringView p = withoutTrailingSeparators(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    // Callers check names before they get here; a name that still holds a
    // control character, or is empty, "." or "..", is refused rather than
    // acted on.
    if (checkNewName(p.mid(slash + 1)) != NameVerdict::Ok)
        return fail(Err::BadName);
    // Trailing dots and blanks go from the name as it is made on disk.
    qsizetype end = p.size();
    while (end > slash + 1 && (p[end - 1] == u'.' || p[end - 1] == u' '))
        --end;
    if (end == path.size())
        return locate(path, loc); // the usual case: nothing to drop, nothing copied
    return locate(p.left(end).toString(), loc);
}

FsStatus LinuxFileSystem::locateSourceAndTarget(const QString& from, const QString& to, Loc* source,
                                                Loc* target) const
{
    if (const FsStatus st = locate(from, source); !st.ok())
        return st;
    return locateTarget(to, target);
}

FolderHold LinuxFileSystem::holdFolder(const QString& folder)
{
    const QString key = withoutTrailingSeparators(folder).toString();
    if (!heldFolder(key)) {
        Loc loc;
        if (key.isEmpty() || !locate(key, &loc).ok())
            return {};
        const int fd = ::openat(loc.dirFd, loc.c(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return {};
        m_held.append(Held{key, fd, 0});
    }
    ++const_cast<Held*>(heldFolder(key))->holds;
    // The hold gives the folder back when its last holder lets go.
    return FolderHold(static_cast<void*>(this), [this, key](void*) {
        for (qsizetype i = 0; i < m_held.size(); ++i) {
            if (m_held[i].folder != key)
                continue;
            if (--m_held[i].holds == 0) {
                ::close(m_held[i].fd);
                m_held.removeAt(i);
            }
            return;
        }
    });
}

FileInfo LinuxFileSystem::stat(const QString& path)
{
    FileInfo info;
    Loc loc;
    struct stat st;
    if (!locate(path, &loc).ok() || lfs::lstatAt(loc, &st) != 0)
        return info;
    info.exists = true;
    info.isDir = S_ISDIR(st.st_mode);
    info.isRegular = S_ISREG(st.st_mode);
    info.isSymlink = S_ISLNK(st.st_mode);
    info.size = qint64(st.st_size);
    info.device = quint64(st.st_dev);
    info.inode = quint64(st.st_ino);
    info.links = quint64(st.st_nlink);
    info.blocks = quint64(st.st_blocks);
    info.mode = quint32(st.st_mode);
    return info;
}

bool LinuxFileSystem::exists(const QString& path)
{
    Loc loc;
    struct stat st;
    return locate(path, &loc).ok() && lfs::lstatAt(loc, &st) == 0;
}

FolderId LinuxFileSystem::folderId(const QString& path)
{
    FolderId id;
    Loc loc;
    if (!locate(path, &loc).ok())
        return id;
    // Every field is read from one open folder, so a folder replaced between
    // two calls can't lend it half its fields. Opened for reading (as a
    // listing opens it) for the generation number; a folder that can only be
    // searched is looked at through a path descriptor, without it. Never a
    // FIFO or device: O_DIRECTORY opens nothing else.
    lfs::Fd fd;
    bool readable = true;
    *fd.out() = ::openat(loc.dirFd, loc.c(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd.get() < 0 && (errno == EACCES || errno == EPERM)) {
        readable = false;
        *fd.out() = ::openat(loc.dirFd, loc.c(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    struct statx sx;
    if (fd.get() < 0
        || ::statx(fd.get(), "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT,
                   STATX_TYPE | STATX_INO | STATX_BTIME | kStatxMntIdUnique, &sx)
               != 0
        || (sx.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO) || !S_ISDIR(sx.stx_mode))
        return id;
    id.valid = true;
    id.device = (quint64(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id.inode = quint64(sx.stx_ino);
    // The plain mount id is given again to the next mount once this one is
    // gone, so only the unique one tells a swapped volume apart.
    if ((sx.stx_mask & kStatxMntIdUnique) && !hideUniqueMountId) {
        id.hasMount = true;
        id.mount = quint64(sx.stx_mnt_id);
    }
    // A copy-up gives an overlay's folder the birth time of its new upper
    // half (and would give it that half's generation): neither is the
    // folder's own there.
    struct statfs sf;
    if (::fstatfs(fd.get(), &sf) == 0 && sf.f_type == kOverlayMagic)
        return id;
    if (sx.stx_mask & STATX_BTIME) {
        id.hasBirth = true;
        id.birthSecs = qint64(sx.stx_btime.tv_sec);
        id.birthNsecs = quint32(sx.stx_btime.tv_nsec);
    }
    int generation = 0;
    if (readable && ::ioctl(fd.get(), FS_IOC_GETVERSION, &generation) == 0) {
        id.hasGeneration = true;
        id.generation = quint32(generation);
    }
    return id;
}

std::shared_ptr<const FolderWatch> LinuxFileSystem::watchFolder(const QString& folder)
{
    Loc loc;
    if (!locate(folder, &loc).ok())
        return {};
    // Opened for the moment of adding the watch only: the watch itself
    // holds nothing open on the volume.
    const lfs::Fd fd(::openat(loc.dirFd, loc.c(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return {};
    if (!m_watcher)
        m_watcher = std::make_shared<lfs::FolderWatcher>();
    return m_watcher->watch(fd.get());
}

bool LinuxFileSystem::openable(const QString& path)
{
    Loc loc;
    struct stat st;
    // Checked before opening, so a device is never opened at all; a FIFO
    // would block a plain open until a writer came.
    if (!locate(path, &loc).ok() || lfs::statAt(loc, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    lfs::Fd fd;
    if (Sys(injectErrno).open(loc, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, fd.out()) != 0)
        return false;
    return ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

FsStatus LinuxFileSystem::rename(const QString& from, const QString& to)
{
    Loc source, target;
    if (const FsStatus st = locateSourceAndTarget(from, to, &source, &target); !st.ok())
        return st;
    return refusedName(lfs::renameEntry(Sys(injectErrno), source, target), &source, target);
}

FsStatus LinuxFileSystem::copy(const QString& from, const QString& to, const CopyProgress& progress)
{
    Loc source, target;
    if (const FsStatus st = locateSourceAndTarget(from, to, &source, &target); !st.ok())
        return st;
    return refusedName(lfs::copyEntry(Sys(injectErrno), source, target, lfs::CopyOptions{false, &progress}),
                       &source, target);
}

FsStatus LinuxFileSystem::move(const QString& from, const QString& to, const CopyProgress& progress)
{
    Loc source, target;
    if (const FsStatus st = locateSourceAndTarget(from, to, &source, &target); !st.ok())
        return st;
    const Sys sys(injectErrno);
    const FsStatus renamed = lfs::renameEntry(sys, source, target);
    if (renamed.sysErrno != EXDEV)
        return refusedName(renamed, &source, target);
    // Another file system: a copy on disk, then the source removed. Should
    // the source stay, the copy goes again, so the file is never in two
    // places.
    struct stat st;
    if (lfs::lstatAt(source, &st) == 0 && S_ISLNK(st.st_mode))
        return moveLink(sys, source, target);
    const FsStatus copied = lfs::copyEntry(sys, source, target, lfs::CopyOptions{true, &progress});
    if (!copied.ok())
        return refusedName(copied, &source, target);
    if (const int e = sys.unlink(source)) {
        (void)sys.unlink(target);
        return statusFromErrno(e, ErrnoContext::Source);
    }
    return {};
}

FsStatus LinuxFileSystem::remove(const QString& path)
{
    Loc loc;
    if (const FsStatus st = locate(path, &loc); !st.ok())
        return st;
    struct stat st;
    if (const int e = lfs::lstatAt(loc, &st))
        return statusFromErrno(e, ErrnoContext::Source);
    const Sys sys(injectErrno);
    const int e = S_ISDIR(st.st_mode) ? sys.rmdir(loc) : sys.unlink(loc);
    return statusFromErrno(e, ErrnoContext::Source);
}

FsStatus LinuxFileSystem::makeDir(const QString& path)
{
    Loc loc;
    if (const FsStatus st = locateTarget(path, &loc); !st.ok())
        return st;
    return refusedName(statusFromErrno(Sys(injectErrno).mkdir(loc), ErrnoContext::MakeDir), nullptr, loc);
}

FsStatus LinuxFileSystem::moveToTrash(const QString& path)
{
    Loc loc;
    if (const FsStatus st = locate(path, &loc); !st.ok())
        return st;
    return lfs::trashEntry(Sys(injectErrno), loc);
}

FsStatus LinuxFileSystem::readAttributes(const QString& path, quint32* attrs)
{
    *attrs = 0;
    Loc loc;
    if (const FsStatus st = locate(path, &loc); !st.ok())
        return st;
    struct stat st;
    if (const int e = lfs::lstatAt(loc, &st))
        return statusFromErrno(e, ErrnoContext::Source);
    const QByteArray name = lfs::lastPartOf(loc);
    if (!S_ISLNK(st.st_mode)) {
        const Sys sys(injectErrno, &fakeFatCard);
        if (const auto bits = lfs::readCardBits(sys, lfs::traitsOf(sys, loc), loc)) {
            *attrs = lfs::cardAttributes(name, st.st_mode, *bits);
            return {};
        }
    }
    *attrs = lfs::attributesOf(name, st.st_mode, lfs::readBlob(loc));
    return {};
}

FsStatus LinuxFileSystem::writeAttributes(const QString& path, quint32 attrs)
{
    Loc loc;
    if (const FsStatus st = locate(path, &loc); !st.ok())
        return st;
    struct stat st;
    if (const int e = lfs::lstatAt(loc, &st))
        return statusFromErrno(e, ErrnoContext::Source);
    // A link has no mode of its own to change and can't carry user
    // attributes; changing its target instead is never right.
    if (S_ISLNK(st.st_mode))
        return fail(Err::Denied, EPERM);
    const Sys sys(injectErrno, &fakeFatCard);

    // A card keeps its own bits, read-only among them: Windows and cameras
    // see only those.
    const lfs::CardTraits traits = lfs::traitsOf(sys, loc);
    if (traits.attrs != lfs::CardTraits::Attrs::Blob) {
        const int e = lfs::writeCardBits(sys, traits, loc, attrs);
        if (e != ENOTTY && e != EOPNOTSUPP)
            return statusFromErrno(e, ErrnoContext::Source);
        // No such interface after all (an older kernel's exFAT): the mode
        // and the blob, where they work.
    }

    const mode_t oldMode = st.st_mode & 07777;
    const bool wantReadOnly = (attrs & Attr::ReadOnly) != 0;

    // Read-only is the mode: set removes every write bit, clear gives the
    // owner write permission (and group and others what the umask allows).
    mode_t newMode = oldMode;
    if (wantReadOnly)
        newMode &= ~mode_t(0222);
    else if (!(oldMode & S_IWUSR))
        newMode |= S_IWUSR | (mode_t(0022) & ~currentUmask());

    const QByteArray name = lfs::lastPartOf(loc);
    const quint32 flags = Attr::Hidden | Attr::System | Attr::Archive;
    const lfs::Blob old = lfs::readBlob(loc);
    bool blobWritten = false;
    // Hidden, system or archive that would change where nothing can keep
    // them: the rest is still done, and the caller is told.
    bool cantKeep = false;
    if (old.state == lfs::Blob::Unsupported) {
        cantKeep = (lfs::attributesOf(name, st.st_mode, old) & flags) != (attrs & flags);
    } else {
        DosAttrib value = lfs::blobToRewrite(name, st.st_mode, old);
        value.attributes = (value.attributes & ~(flags | Attr::ReadOnly)) | (attrs & flags)
            | (wantReadOnly ? Attr::ReadOnly : 0);
        const QByteArray bytes = encodeDosAttrib(value);
        if (old.state != lfs::Blob::Present || old.bytes != bytes) {
            const int e = lfs::writeBlob(sys, loc, bytes, st.st_mode);
            if (e == EOPNOTSUPP)
                cantKeep = (lfs::attributesOf(name, st.st_mode, lfs::Blob()) & flags) != (attrs & flags);
            else if (e != 0)
                return statusFromErrno(e, ErrnoContext::Source);
            blobWritten = (e == 0);
        }
    }

    if (newMode != oldMode) {
        if (const int e = sys.chmod(loc, newMode)) {
            // Keep the stored read-only bit equal to the mode.
            if (blobWritten)
                (void)lfs::restoreBlob(sys, loc, old, st.st_mode);
            return statusFromErrno(e, ErrnoContext::Source);
        }
        // Some drivers take a new mode and keep none (exfat-fuse): the file
        // then is not what was asked for.
        struct stat after;
        if (lfs::lstatAt(loc, &after) == 0 && ((after.st_mode & S_IWUSR) == 0) != wantReadOnly) {
            if (blobWritten)
                (void)lfs::restoreBlob(sys, loc, old, st.st_mode);
            return fail(Err::Access, EOPNOTSUPP);
        }
    }
    if (cantKeep)
        return fail(Err::Access, EOPNOTSUPP);
    return {};
}

FsStatus LinuxFileSystem::readTimes(const QString& path, FileTimes* times)
{
    *times = FileTimes();
    Loc loc;
    if (const FsStatus st = locate(path, &loc); !st.ok())
        return st;
    struct statx sx;
    if (!statxOf(loc, &sx))
        return statusFromErrno(errno, ErrnoContext::Source);
    // Whole seconds: the fraction is dropped, never rounded up.
    if (sx.stx_mask & STATX_MTIME)
        times->lastWrite = localTime(sx.stx_mtime.tv_sec);
    if (sx.stx_mask & STATX_ATIME)
        times->lastAccess = localTime(sx.stx_atime.tv_sec);
    if (S_ISLNK(sx.stx_mode)) {
        if (const auto created = lfs::creationSeconds(lfs::Blob(), sx))
            times->creation = localTime(*created);
        return {};
    }
    const Sys sys(injectErrno, &fakeFatCard);
    if (lfs::traitsOf(sys, loc).creation == lfs::CardTraits::Creation::NtfsCrtime) {
        if (const auto nt = lfs::readNtfsCrtime(loc); nt && *nt != 0) {
            times->creation = localTime(ntTimeToUnixSeconds(*nt));
            return {};
        }
    }
    if (const auto created = lfs::creationSeconds(lfs::readBlob(loc), sx))
        times->creation = localTime(*created);
    return {};
}

FsStatus LinuxFileSystem::writeTimes(const QString& path, const QDateTime& creation, const QDateTime& lastAccess,
                                     const QDateTime& lastWrite, TimesStatus* each)
{
    TimesStatus local;
    TimesStatus& result = each ? *each : local;
    result = TimesStatus();
    const auto first = [&]() {
        for (const FsStatus* st : {&result.creation, &result.lastAccess, &result.lastWrite}) {
            if (!st->ok())
                return *st;
        }
        return FsStatus();
    };
    const auto all = [&](const FsStatus& st) {
        if (creation.isValid())
            result.creation = st;
        if (lastAccess.isValid())
            result.lastAccess = st;
        if (lastWrite.isValid())
            result.lastWrite = st;
        return st;
    };

    Loc loc;
    if (const FsStatus st = locate(path, &loc); !st.ok())
        return all(st);
    struct stat st;
    if (const int e = lfs::lstatAt(loc, &st))
        return all(statusFromErrno(e, ErrnoContext::Source));
    // A link can't carry a creation time; with one asked for, nothing
    // changes.
    if (creation.isValid() && S_ISLNK(st.st_mode))
        return all(fail(Err::Denied, EPERM));
    const Sys sys(injectErrno, &fakeFatCard);
    const lfs::CardTraits traits = lfs::traitsOf(sys, loc);

    // A time the card can't hold is told, never clamped by the driver.
    const auto holdable = [&](const QDateTime& t) {
        return !t.isValid() || !traits.fatTimeRange || lfs::inFatTimeRange(t.toSecsSinceEpoch());
    };
    const FsStatus outOfRange = fail(Err::Access, EOVERFLOW);
    const bool accessOk = holdable(lastAccess);
    const bool writeOk = holdable(lastWrite);
    if (!accessOk)
        result.lastAccess = outOfRange;
    if (!writeOk)
        result.lastWrite = outOfRange;

    // Write and access times first: they are set whether or not the
    // creation time can be.
    const bool setAccess = lastAccess.isValid() && accessOk;
    const bool setWrite = lastWrite.isValid() && writeOk;
    if (setAccess || setWrite) {
        struct timespec ts[2];
        ts[0] = setAccess ? timespec{time_t(lastAccess.toSecsSinceEpoch()), 0} : timespec{0, UTIME_OMIT};
        ts[1] = setWrite ? timespec{time_t(lastWrite.toSecsSinceEpoch()), 0} : timespec{0, UTIME_OMIT};
        if (traits.bothTimes) {
            // The driver may ignore UTIME_OMIT: the time left out is given
            // back as it stands.
            if (!setAccess)
                ts[0] = st.st_atim;
            if (!setWrite)
                ts[1] = st.st_mtim;
        }
        const FsStatus done = statusFromErrno(sys.utimens(loc, ts), ErrnoContext::Source);
        if (setAccess)
            result.lastAccess = done;
        if (setWrite)
            result.lastWrite = done;
    }

    if (creation.isValid()) {
        const quint64 nt = unixSecondsToNtTime(creation.toSecsSinceEpoch());
        if (nt == 0) {
            result.creation = fail(Err::IllegalCall); // before 1601: not a file time
        } else if (!holdable(creation)) {
            result.creation = outOfRange;
        } else if (traits.creation == lfs::CardTraits::Creation::NtfsCrtime) {
            result.creation = statusFromErrno(lfs::writeNtfsCrtime(sys, loc, nt), ErrnoContext::Source);
        } else if (traits.creation == lfs::CardTraits::Creation::None) {
            result.creation = fail(Err::Access, EOPNOTSUPP);
        } else {
            // Kept in the stored attributes.
            const lfs::Blob old = lfs::readBlob(loc);
            DosAttrib value = lfs::blobToRewrite(lfs::lastPartOf(loc), st.st_mode, old);
            value.creationTime = nt;
            value.validFlags |= kDosValidCreation;
            const QByteArray bytes = encodeDosAttrib(value);
            if (old.state == lfs::Blob::Unsupported)
                result.creation = fail(Err::Access, EOPNOTSUPP);
            else if (old.state != lfs::Blob::Present || old.bytes != bytes)
                result.creation = statusFromErrno(lfs::writeBlob(sys, loc, bytes, st.st_mode), ErrnoContext::Source);
        }
    }
    return first();
}

FsStatus LinuxFileSystem::listDir(const QString& dir, QList<DirEntry>* entries)
{
    return listFolder(dir, entries, ListAttributes::All);
}

FsStatus LinuxFileSystem::listFolder(const QString& dir, QList<DirEntry>* entries, ListAttributes which)
{
    entries->clear();
    Loc loc;
    if (const FsStatus st = locate(dir, &loc); !st.ok())
        return st;
    // A held folder is listed through its own descriptor.
    if (const Held* held = heldFolder(withoutTrailingSeparators(loc.path)))
        loc = Loc{held->fd, QByteArrayLiteral("."), loc.path, {}};
    return lfs::listEntries(Sys(injectErrno, &fakeFatCard), loc, entries, which);
}

bool LinuxFileSystem::isNetworkPath(const QString& path)
{
    Loc loc;
    if (!locate(path, &loc).ok())
        return false;
    QByteArray whole;
    if (!nameToBytes(loc.path, &whole))
        return false;
    struct statfs fs;
    if (::statfs(whole.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type) & 0xffffffffUL) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
        return true;
    case 0x65735546UL: { // FUSE: network or not depends on what runs it
        struct stat st;
        return ::stat(whole.constData(), &st) == 0 && isNetworkFuse(st.st_dev);
    }
    default:
        return false;
    }
}

} // namespace tavil::platform
