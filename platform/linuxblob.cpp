/*
 * Reads and writes the user.DOSATTRIB extended attribute and works out, from it, the entry's mode
 * and its name, the attribute bits and creation time the program reports. Every reader goes
 * through readWith, which turns one xattr call into a Blob that records present, absent or
 * unsupported along with the raw and decoded contents. Folder-relative reads try the getxattrat
 * system call first and, once the kernel answers ENOSYS, switch to lgetxattr on the whole path for
 * the rest of the process. Read-only and Directory always come from the mode, and Hidden is always
 * set for a leading dot.
 */
#include "platform/linuxblob.h"

#include "platform/filesystem.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavil::platform::lfs {

namespace {

constexpr char kDosAttribName[] = "user.DOSATTRIB";
// The bits that blobToRewrite resets to their defaults when the stored blob has no valid attribute
// field. All other stored attribute bits are kept.
constexpr quint32 kOwnedBits =
    Attr::ReadOnly | Attr::Hidden | Attr::System | Attr::Archive | Attr::Directory;

Blob blobFromBuffer(ssize_t n, const char* buffer)
{
    Blob blob;
    blob.state = Blob::Present;
    blob.bytes = QByteArray(buffer, qsizetype(n));
    blob.decoded = decodeDosAttrib(blob.bytes);
    return blob;
}

Blob blobFromError(int e)
{
    Blob blob;
    // Not there, or not readable (no permission, no support): either way the
    // defaults are all that can be known.
    blob.state = (e == EOPNOTSUPP) ? Blob::Unsupported : Blob::Absent;
    return blob;
}

// One reader for every way of asking: a small buffer first, the exact size
// when the blob is bigger.
template <typename Get>
Blob readWith(Get get)
{
    char buffer[256];
    const ssize_t n = get(buffer, sizeof buffer);
    if (n >= 0)
        return blobFromBuffer(n, buffer);
    // ERANGE means the 256-byte buffer was too small. Any other error is final.
    if (errno != ERANGE)
        return blobFromError(errno);
    // A size of 0 asks only for the attribute's length. If the attribute grows between this call
    // and the next, the next call fails with ERANGE and the result is Absent.
    const ssize_t size = get(nullptr, 0);
    if (size < 0)
        return blobFromError(errno);
    QByteArray big(qsizetype(size), '\0');
    const ssize_t m = get(big.data(), size_t(size));
    if (m < 0)
        return blobFromError(errno);
    return blobFromBuffer(m, big.constData());
}

// getxattrat (Linux 6.13) reads relative to a folder, so a listing need not
// walk the whole path once per entry. Its number is the same on every
// architecture.
#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif
// The argument block getxattrat reads: the buffer address as 64 bits, its size, and flags (0
// here).
struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};
// Shared by all threads. Once it is set it is never cleared, so relaxed ordering is enough: at
// worst a thread tries the syscall one more time.
std::atomic<bool> g_noGetxattrat{false};

bool isDotName(const QByteArray& name)
{
    // Any leading dot counts, "." and ".." included.
    return name.startsWith('.');
}

} // namespace

Blob readBlob(const Loc& loc)
{
    return readXattr(loc, kDosAttribName);
}

Blob readBlob(int fd)
{
    return readWith([fd](char* buf, size_t size) { return ::fgetxattr(fd, kDosAttribName, buf, size); });
}

Blob readBlobIn(int dirFd, const char* name, const QByteArray& folderPrefix)
{
    return readXattrIn(dirFd, name, folderPrefix, kDosAttribName);
}

Blob readXattr(const Loc& loc, const char* attrName)
{
    const QByteArray path = pathForXattr(loc);
    return readWith([&](char* buf, size_t size) { return ::lgetxattr(path.constData(), attrName, buf, size); });
}

Blob readXattrIn(int dirFd, const char* name, const QByteArray& folderPrefix, const char* attrName)
{
    if (!g_noGetxattrat.load(std::memory_order_relaxed)) {
        bool missing = false;
        Blob blob = readWith([&](char* buf, size_t size) -> ssize_t {
            XattrArgs args{reinterpret_cast<std::uintptr_t>(buf), std::uint32_t(size), 0};
            const long r = ::syscall(SYS_getxattrat, dirFd, name, AT_SYMLINK_NOFOLLOW, attrName, &args,
                                     sizeof args);
            // Only ENOSYS marks the call as missing. Other errors, such as ENOENT, are taken as
            // the real answer.
            if (r < 0 && errno == ENOSYS)
                missing = true;
            return ssize_t(r);
        });
        if (!missing)
            return blob;
        g_noGetxattrat.store(true, std::memory_order_relaxed);
    }
    // folderPrefix must end in "/" for this to name the entry.
    const QByteArray wholePath = folderPrefix + name;
    return readWith([&](char* buf, size_t size) { return ::lgetxattr(wholePath.constData(), attrName, buf, size); });
}

quint32 defaultFlags(const QByteArray& name, mode_t mode)
{
    quint32 flags = 0;
    if (isDotName(name))
        flags |= Attr::Hidden;
    if (S_ISREG(mode))
        flags |= Attr::Archive;
    return flags;
}

quint32 modeBits(mode_t mode)
{
    quint32 bits = 0;
    // A link's own mode always allows writing; it is never read-only.
    if (!S_ISLNK(mode) && !(mode & S_IWUSR))
        bits |= Attr::ReadOnly;
    if (S_ISDIR(mode))
        bits |= Attr::Directory;
    return bits;
}

quint32 attributesOf(const QByteArray& name, mode_t mode, const Blob& blob)
{
    quint32 flags = defaultFlags(name, mode);
    // A valid stored field replaces the defaults outright. For example, a regular file whose
    // stored attributes lack Archive shows no Archive. Stored ReadOnly and Directory are ignored
    // here.
    if (blob.decoded && (blob.decoded->validFlags & kDosValidAttrib))
        flags = blob.decoded->attributes & (Attr::Hidden | Attr::System | Attr::Archive);
    if (isDotName(name))
        flags |= Attr::Hidden;
    return flags | modeBits(mode);
}

quint32 cardAttributes(const QByteArray& name, mode_t mode, quint32 cardBits)
{
    // ReadOnly comes from the card's bits here, not from the mode as in attributesOf.
    quint32 flags = cardBits & (Attr::ReadOnly | Attr::Hidden | Attr::System | Attr::Archive);
    if (isDotName(name))
        flags |= Attr::Hidden;
    if (S_ISDIR(mode))
        flags |= Attr::Directory;
    return flags;
}

DosAttrib blobToRewrite(const QByteArray& name, mode_t mode, const Blob& blob)
{
    DosAttrib value;
    if (blob.decoded) {
        value = *blob.decoded;
        // Only the attribute, creation and itime validity flags survive. Any other field is marked
        // invalid.
        value.validFlags &= kDosValidAttrib | kDosValidCreation | kDosValidItime;
    }
    // With no valid attribute field, only the owned bits are reset from the defaults.
    if (!(value.validFlags & kDosValidAttrib))
        value.attributes = (value.attributes & ~kOwnedBits) | defaultFlags(name, mode);
    // For example, a regular file with mode 0444 gets ReadOnly set and Directory cleared, whatever
    // was stored.
    value.attributes = (value.attributes & ~(Attr::ReadOnly | Attr::Directory)) | modeBits(mode);
    value.validFlags |= kDosValidAttrib;
    return value;
}

int writeBlob(const Sys& sys, const Loc& loc, const QByteArray& bytes, mode_t mode)
{
    int e = sys.setxattr(loc, bytes);
    // The retry happens only on a permission error, for a non-link whose owner write bit is off.
    // If adding the bit fails, the first error is returned. The mode is put back afterwards, and a
    // failure to put it back is ignored.
    if ((e == EACCES || e == EPERM) && !(mode & S_IWUSR) && !S_ISLNK(mode)) {
        if (sys.chmod(loc, (mode & 07777) | S_IWUSR) != 0)
            return e;
        e = sys.setxattr(loc, bytes);
        (void)sys.chmod(loc, mode & 07777);
    }
    return e;
}

int restoreBlob(const Sys& sys, const Loc& loc, const Blob& old, mode_t mode)
{
    if (old.state == Blob::Present)
        return writeBlob(sys, loc, old.bytes, mode);
    // An absent or unsupported old blob means the attribute is removed, and removexattr's error is
    // returned.
    return sys.removexattr(loc);
}

std::optional<qint64> creationSeconds(const Blob& blob, const struct statx& sx)
{
    // A stored creation time of 0 counts as unknown even when its flag says valid.
    if (blob.decoded && (blob.decoded->validFlags & kDosValidCreation) && blob.decoded->creationTime != 0)
        return ntTimeToUnixSeconds(blob.decoded->creationTime);
    // A birth time of exactly the epoch is what some file systems report
    // when they do not know it.
    if ((sx.stx_mask & STATX_BTIME) && (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0))
        return qint64(sx.stx_btime.tv_sec);
    return std::nullopt;
}

} // namespace tavil::platform::lfs
