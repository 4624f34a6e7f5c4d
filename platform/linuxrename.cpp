#include "platform/fsname.h"
#include "platform/linuxops.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavil::platform::lfs {

namespace {

bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameFolder(const Loc& a, const Loc& b)
{
    struct stat fa, fb;
    return statAt(folderOf(a), &fa) == 0 && statAt(folderOf(b), &fb) == 0 && sameEntry(fa, fb);
}

// Whether two names could be spellings of one entry on a case-insensitive
// mount: equal once case is folded the Unicode way (which covers what FAT,
// exFAT and NTFS fold, "É" and full-width "Ａ" included) and composed alike.
// Only a gate that spares an ordinary clash the reading of its folder; the
// folder itself has the last word.
bool mayBeOtherSpelling(const QByteArray& a, const QByteArray& b)
{
    const auto folded = [](const QByteArray& name) {
        return nameFromBytes(name).toCaseFolded().normalized(QString::NormalizationForm_C);
    };
    return folded(a) == folded(b);
}

// True when the folder of loc lists an entry under exactly loc's name. On a
// case-insensitive mount a lookup under another spelling finds an entry
// that the listing shows under its own.
bool listedExactly(const Loc& loc)
{
    const Loc folder = folderOf(loc);
    const int r = ::openat(folder.dirFd, folder.c(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (r < 0)
        return true; // can't tell: the careful answer is a clash
    DIR* d = ::fdopendir(r);
    if (!d) {
        ::close(r);
        return true;
    }
    const QByteArray name = lastPartOf(loc);
    bool found = false;
    while (const struct dirent* e = ::readdir(d)) {
        if (name == e->d_name) {
            found = true;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// Whether to is still the placeholder made for it: the same entry, and
// still empty. Anything else there belongs to someone else.
bool stillPlaceholder(const Loc& to, const struct stat& made)
{
    struct stat now;
    return lstatAt(to, &now) == 0 && sameEntry(now, made)
        && (S_ISDIR(now.st_mode) || (S_ISREG(now.st_mode) && now.st_size == 0));
}

// Where a file system has neither RENAME_NOREPLACE nor hard links: the new
// name is first made exclusively, as an empty file or folder of the
// program's own, and only that placeholder is renamed over. A second
// process (or entry) that wants the name finds it taken, so nothing another
// one put there is ever replaced. A folder replaces only an empty folder.
int moveOntoPlaceholder(const Sys& sys, const Loc& from, const Loc& to, bool folder)
{
    struct stat made;
    if (folder) {
        if (const int e = sys.mkdir(to))
            return e;
        if (const int e = lstatAt(to, &made))
            return e;
    } else {
        Fd fd;
        if (const int e = sys.open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, fd.out()))
            return e;
        if (::fstat(fd.get(), &made) != 0)
            return errno;
    }
    if (!stillPlaceholder(to, made))
        return EEXIST; // taken over meanwhile: whatever is there now stays
    if (const int e = sys.plainRename(from, to)) {
        if (stillPlaceholder(to, made))
            (void)::unlinkat(to.dirFd, to.c(), folder ? AT_REMOVEDIR : 0);
        return e;
    }
    return 0;
}

// For file systems without RENAME_NOREPLACE (NFS, FUSE file systems).
int moveWithoutNoReplace(const Sys& sys, const Loc& from, const Loc& to)
{
    struct stat st;
    if (const int e = lstatAt(from, &st))
        return e;
    if (!S_ISDIR(st.st_mode)) {
        // A second name, then the old one removed: link() never replaces.
        const int e = sys.link(from, to);
        if (e == 0) {
            if (const int u = sys.unlink(from)) {
                (void)sys.unlink(to);
                return u;
            }
            return 0;
        }
        if (e != EPERM && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS)
            return e;
        // No hard links here either (FAT-like file systems).
    }
    return moveOntoPlaceholder(sys, from, to, S_ISDIR(st.st_mode));
}

// ENOENT from a call that had a source and a target: which one is missing.
FsStatus missingSourceOrFolder(const Loc& from, int e)
{
    struct stat st;
    if (e == ENOENT && lstatAt(from, &st) == 0)
        return statusFromErrno(e, ErrnoContext::Folder);
    return statusFromErrno(e, ErrnoContext::Source);
}

FsStatus clash()
{
    return FsStatus{Err::Exists, EEXIST, false};
}

// A change of spelling of one entry on a case-insensitive mount. Renaming
// between two spellings directly does not work everywhere (the kernel's
// vfat takes it for a rename onto itself and does nothing; FUSE drivers
// report the new spelling as taken), so the entry goes to a name of the
// program's own first and from there to its new name. Whether the new
// spelling was this entry shows then: if the name is still taken, it is a
// second file, and the entry gets its old name back.
FsStatus renameThroughTemporary(const Sys& sys, const Loc& from, const Loc& to)
{
    Loc temporary;
    int e = EEXIST;
    for (int attempt = 0; attempt < 100 && e == EEXIST; ++attempt) {
        temporary = sibling(from, temporaryName());
        e = moveNoReplace(sys, from, temporary);
    }
    if (e != 0)
        return missingSourceOrFolder(from, e);
    const int placed = moveNoReplace(sys, temporary, to);
    if (placed != 0) {
        // Put back where it was; should even that fail, the entry is safe
        // under the temporary name and the failure is told.
        (void)moveNoReplace(sys, temporary, from);
        return placed == EEXIST ? clash() : statusFromErrno(placed, ErrnoContext::Folder);
    }
    // A file system that keeps a spelling of its own (vfat shows some short
    // names in lower case) has not made the change asked for.
    if (!listedExactly(to))
        return statusFromErrno(EIO);
    return {};
}

// An existing target: the same entry under the same name is done; a name
// that the folder does not list as it is written, but only under another
// spelling, may be the entry itself on a case-insensitive mount; anything
// else is a clash, a second hard link of the same file included.
FsStatus existingTarget(const Sys& sys, const Loc& from, const Loc& to)
{
    if (!sameFolder(from, to))
        return clash();
    const QByteArray oldName = lastPartOf(from);
    const QByteArray newName = lastPartOf(to);
    if (oldName == newName) {
        struct stat a, b;
        if (lstatAt(from, &a) == 0 && lstatAt(to, &b) == 0 && sameEntry(a, b))
            return {};
        return clash();
    }
    if (mayBeOtherSpelling(oldName, newName) && !listedExactly(to))
        return renameThroughTemporary(sys, from, to);
    return clash();
}

} // namespace

int moveNoReplace(const Sys& sys, const Loc& from, const Loc& to)
{
    const int e = sys.renameNoReplace(from, to);
    if (e != EINVAL && e != ENOSYS)
        return e;
    return moveWithoutNoReplace(sys, from, to);
}

FsStatus renameEntry(const Sys& sys, const Loc& from, const Loc& to)
{
    if (from.dirFd == to.dirFd && from.rel == to.rel) {
        struct stat st;
        if (const int e = lstatAt(from, &st))
            return statusFromErrno(e, ErrnoContext::Source);
        return {};
    }
    const int e = moveNoReplace(sys, from, to);
    if (e == 0)
        return {};
    if (e == EEXIST)
        return existingTarget(sys, from, to);
    return missingSourceOrFolder(from, e);
}

} // namespace tavil::platform::lfs
