/*
 * Works out how an entry's file system keeps DOS attributes and creation time and reads and writes
 * them that way. The choices are a FAT attribute byte through an ioctl, an NTFS extended attribute
 * in either byte order, or nothing of its own (Blob). traitsOf and traitsOfFolder choose a
 * CardTraits from the statfs magic number. A FUSE mount is probed for the ntfs-3g attribute, and
 * the answer is cached per device and mount id behind a mutex. The readers and writers switch on
 * traits.attrs and mask every value to the four bits the card and the program share. The Blob kind
 * reads nothing and refuses writes with EOPNOTSUPP.
 */
#include "platform/linuxcard.h"

#include "platform/filesystem.h"
#include "platform/linuxblob.h"
#include "platform/volumes.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <linux/msdos_fs.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavil::platform::lfs {

namespace {

constexpr unsigned long kMsdosMagic = 0x4d44;
constexpr unsigned long kExfatMagic = 0x2011BAB0;
constexpr unsigned long kNtfs3Magic = 0x7366746e;
constexpr unsigned long kNtfsMagic = 0x5346544e;
constexpr unsigned long kFuseMagic = 0x65735546;

constexpr char kNtfsAttribBe[] = "system.ntfs_attrib_be";
constexpr char kNtfsAttribLe[] = "system.ntfs_attrib";
constexpr char kNtfsCrtime[] = "system.ntfs_crtime";

// The attribute bits a card and the program share (the same values on FAT
// and NTFS).
constexpr quint32 kCardBits = Attr::ReadOnly | Attr::Hidden | Attr::System | Attr::Archive;

// The mount id that is never handed out again (Linux 6.8), else the plain
// one: with the device, what tells one FUSE mount from the next.
constexpr unsigned kStatxMntIdUnique = 0x4000U;

// Used for FAT and exFAT, and for the fake card the Sys can ask for: an attribute byte, no
// creation time, and timestamps limited to the range that inFatTimeRange checks.
CardTraits fatTraits()
{
    CardTraits t;
    t.attrs = CardTraits::Attrs::FatByte;
    t.creation = CardTraits::Creation::None;
    t.fatTimeRange = true;
    return t;
}

// What a FUSE mount keeps is asked of the driver itself: ntfs-3g answers
// for its NTFS attributes whatever the mount is called. A block-device FUSE
// mount that is not NTFS is a FAT or exFAT card (exfat-fuse, fusefat).
CardTraits fuseTraits(const QByteArray& probePath, dev_t device)
{
    CardTraits t;
    t.bothTimes = true;
    char value[4];
    // Only a read of exactly 4 bytes counts as NTFS. Any error or other length goes on to the FAT
    // or exFAT guess.
    if (::lgetxattr(probePath.constData(), kNtfsAttribBe, value, sizeof value) == 4) {
        t.attrs = CardTraits::Attrs::NtfsBe;
        t.creation = CardTraits::Creation::NtfsCrtime;
        return t;
    }
    const QList<Mount> mounts = mountsOfDevice(device);
    // The FAT time range applies only when the device's first listed mount is of type fuseblk.
    t.fatTimeRange = !mounts.isEmpty() && mounts.first().type == "fuseblk";
    return t;
}

struct MountKey {
    quint64 device;
    quint64 mount;
    bool operator==(const MountKey& o) const { return device == o.device && mount == o.mount; }
};
size_t qHash(const MountKey& k, size_t seed = 0)
{
    return ::qHash(k.device, seed) ^ ::qHash(k.mount, seed);
}

std::mutex g_fuseMutex;
QHash<MountKey, CardTraits> g_fuseTraits;

CardTraits cachedFuseTraits(const QByteArray& probePath, int statxDirFd, const char* statxName, int statxFlags)
{
    struct statx sx;
    // The caller's AT_ flags decide whether a link is followed or the fd itself is examined.
    if (::statx(statxDirFd, statxName, statxFlags | AT_STATX_SYNC_AS_STAT, STATX_MNT_ID | kStatxMntIdUnique, &sx)
        != 0) {
        // A failed statx is not cached, so the next call asks again.
        CardTraits t;
        t.bothTimes = true;
        return t;
    }
    const dev_t device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    // The mount id is 0 when the kernel reports neither mask bit, and then the device alone tells
    // mounts apart.
    const MountKey key{quint64(device), (sx.stx_mask & (STATX_MNT_ID | kStatxMntIdUnique)) ? sx.stx_mnt_id : 0};
    {
        const std::lock_guard<std::mutex> lock(g_fuseMutex);
        const auto it = g_fuseTraits.constFind(key);
        if (it != g_fuseTraits.cend())
            return *it;
    }
    // The probe runs without the lock, so a slow driver does not hold up other lookups. Two
    // threads may both probe one key, and the later insert replaces the earlier.
    const CardTraits t = fuseTraits(probePath, device);
    const std::lock_guard<std::mutex> lock(g_fuseMutex);
    g_fuseTraits.insert(key, t);
    return t;
}

CardTraits traitsOfMagic(unsigned long magic)
{
    switch (magic) {
    case kMsdosMagic:
    case kExfatMagic:
        return fatTraits();
    case kNtfs3Magic:
    case kNtfsMagic: {
        CardTraits t;
        t.attrs = CardTraits::Attrs::NtfsLe;
        t.creation = CardTraits::Creation::None;
        return t;
    }
    default:
        return CardTraits();
    }
}

std::optional<quint32> bitsFromNtfs(const Blob& blob, bool bigEndian)
{
    if (blob.state != Blob::Present || blob.bytes.size() != 4)
        return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(blob.bytes.constData());
    const quint32 value = bigEndian ? (quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3])
                                    : (quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0]);
    return value;
}

QByteArray ntfsBytes(quint32 value, bool bigEndian)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out[i] = char((value >> shift) & 0xff);
    }
    return out;
}

const char* ntfsAttrName(const CardTraits& traits)
{
    return traits.attrs == CardTraits::Attrs::NtfsBe ? kNtfsAttribBe : kNtfsAttribLe;
}

// The FAT byte through an entry opened for that moment; a folder opens the
// same way. Never a link (O_NOFOLLOW), never blocking.
int fatByte(const Sys& sys, int dirFd, const char* name, const QString& path, unsigned long request,
            quint32* value)
{
    Fd fd;
    *fd.out() = ::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd.get() < 0)
        return errno;
    return sys.fatAttributes(fd.get(), path, request, value);
}

} // namespace

CardTraits traitsOf(const Sys& sys, const Loc& loc)
{
    if (sys.fakeFatCard())
        return fatTraits();
    const QByteArray path = pathForXattr(loc);
    struct statfs fs;
    if (::statfs(path.constData(), &fs) != 0)
        return CardTraits();
    // Keeping the low 32 bits lets a value widened with its sign still compare equal to the 32-bit
    // constants.
    const unsigned long magic = static_cast<unsigned long>(fs.f_type) & 0xffffffffUL;
    if (magic == kFuseMagic)
        return cachedFuseTraits(path, loc.dirFd, loc.c(), AT_SYMLINK_NOFOLLOW);
    return traitsOfMagic(magic);
}

CardTraits traitsOfFolder(const Sys& sys, int dirFd)
{
    if (sys.fakeFatCard())
        return fatTraits();
    struct statfs fs;
    if (::fstatfs(dirFd, &fs) != 0)
        return CardTraits();
    const unsigned long magic = static_cast<unsigned long>(fs.f_type) & 0xffffffffUL;
    if (magic == kFuseMagic)
        return cachedFuseTraits("/proc/self/fd/" + QByteArray::number(dirFd), dirFd, "", AT_EMPTY_PATH);
    return traitsOfMagic(magic);
}

std::optional<quint32> readCardBits(const Sys& sys, const CardTraits& traits, const Loc& loc)
{
    switch (traits.attrs) {
    case CardTraits::Attrs::Blob:
        return std::nullopt;
    case CardTraits::Attrs::FatByte: {
        quint32 value = 0;
        // A failed open or ioctl gives no bits, the same as a card that keeps none.
        if (fatByte(sys, loc.dirFd, loc.c(), loc.path, FAT_IOCTL_GET_ATTRIBUTES, &value) != 0)
            return std::nullopt;
        return value & kCardBits;
    }
    case CardTraits::Attrs::NtfsBe:
    case CardTraits::Attrs::NtfsLe: {
        const auto value =
            bitsFromNtfs(readXattr(loc, ntfsAttrName(traits)), traits.attrs == CardTraits::Attrs::NtfsBe);
        // An absent attribute, or one that is not exactly 4 bytes, gives no bits.
        return value ? std::optional<quint32>(*value & kCardBits) : std::nullopt;
    }
    }
    return std::nullopt;
}

std::optional<quint32> readCardBitsIn(const Sys& sys, const CardTraits& traits, int dirFd, const char* name,
                                      const QByteArray& folderPrefix, const QString& path)
{
    switch (traits.attrs) {
    case CardTraits::Attrs::Blob:
        return std::nullopt;
    case CardTraits::Attrs::FatByte: {
        quint32 value = 0;
        if (fatByte(sys, dirFd, name, path, FAT_IOCTL_GET_ATTRIBUTES, &value) != 0)
            return std::nullopt;
        return value & kCardBits;
    }
    case CardTraits::Attrs::NtfsBe:
    case CardTraits::Attrs::NtfsLe: {
        const auto value = bitsFromNtfs(readXattrIn(dirFd, name, folderPrefix, ntfsAttrName(traits)),
                                        traits.attrs == CardTraits::Attrs::NtfsBe);
        return value ? std::optional<quint32>(*value & kCardBits) : std::nullopt;
    }
    }
    return std::nullopt;
}

int writeCardBits(const Sys& sys, const CardTraits& traits, const Loc& loc, quint32 bits)
{
    // Masking first means a Directory or any other bit in the request is ignored.
    bits &= kCardBits;
    switch (traits.attrs) {
    case CardTraits::Attrs::Blob:
        return EOPNOTSUPP;
    case CardTraits::Attrs::FatByte: {
        quint32 value = 0;
        if (const int e = fatByte(sys, loc.dirFd, loc.c(), loc.path, FAT_IOCTL_GET_ATTRIBUTES, &value))
            return e;
        // The folder and volume bits stay; the kernel keeps them anyway.
        const quint32 wanted = (value & ~kCardBits) | bits;
        // An unchanged byte is not written again, so no second ioctl is made.
        if (wanted == value)
            return 0;
        // The ioctl takes a pointer, so the value goes through a local copy.
        quint32 toSet = wanted;
        return fatByte(sys, loc.dirFd, loc.c(), loc.path, FAT_IOCTL_SET_ATTRIBUTES, &toSet);
    }
    case CardTraits::Attrs::NtfsBe:
    case CardTraits::Attrs::NtfsLe: {
        const bool bigEndian = traits.attrs == CardTraits::Attrs::NtfsBe;
        const Blob stored = readXattr(loc, ntfsAttrName(traits));
        const auto value = bitsFromNtfs(stored, bigEndian);
        // An unreadable value is reported as EOPNOTSUPP where the attribute is unsupported, else
        // as EIO.
        if (!value)
            return stored.state == Blob::Unsupported ? EOPNOTSUPP : EIO;
        // The NTFS bits outside the shared four are kept as stored.
        const quint32 wanted = (*value & ~kCardBits) | bits;
        if (wanted == *value)
            return 0;
        return sys.setNamedXattr(loc, ntfsAttrName(traits), ntfsBytes(wanted, bigEndian));
    }
    }
    return EOPNOTSUPP;
}

std::optional<quint64> readNtfsCrtime(const Loc& loc)
{
    const Blob stored = readXattr(loc, kNtfsCrtime);
    if (stored.state != Blob::Present || stored.bytes.size() != 8)
        return std::nullopt;
    // Little-endian, as NTFS keeps it.
    quint64 value = 0;
    // For example, bytes 01 00 00 00 00 00 00 00 read as 1.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(stored.bytes.at(i));
    return value;
}

int writeNtfsCrtime(const Sys& sys, const Loc& loc, quint64 ntTime)
{
    QByteArray bytes(8, '\0');
    // The reverse of readNtfsCrtime: the lowest byte is written first.
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((ntTime >> (8 * i)) & 0xff);
    return sys.setNamedXattr(loc, kNtfsCrtime, bytes);
}

bool inFatTimeRange(qint64 unixSeconds)
{
    // The card keeps the local date and time.
    const int year = QDateTime::fromSecsSinceEpoch(unixSeconds).date().year();
    return year >= 1980 && year <= 2107;
}

} // namespace tavil::platform::lfs
