#pragma once

// Cards and Windows disks keep attributes and times of their own: the FAT
// attribute byte (vfat, kernel exFAT), the NTFS attributes and creation time
// (ntfs-3g, ntfs3). Windows, cameras and the card's other readers see only
// those, so there they are read and written; user.DOSATTRIB is for the file
// systems that keep none of their own.

#include "platform/linuxsys.h"

#include <QByteArray>

#include <optional>

namespace tavil::platform::lfs {

struct CardTraits {
    enum class Attrs {
        Blob,    // user.DOSATTRIB (where user attributes work) and the mode
        FatByte, // FAT_IOCTL_GET_ATTRIBUTES / FAT_IOCTL_SET_ATTRIBUTES
        NtfsBe,  // system.ntfs_attrib_be (ntfs-3g)
        NtfsLe,  // system.ntfs_attrib (ntfs3)
    };
    Attrs attrs = Attrs::Blob;
    // Where a creation time can be put: the blob, system.ntfs_crtime
    // (ntfs-3g), or nowhere the program can reach (FAT, exFAT, ntfs3).
    enum class Creation { Blob, NtfsCrtime, None };
    Creation creation = Creation::Blob;
    // A FUSE driver may ignore a time left out (exfat-fuse keeps a time set
    // alone unchanged), so both are given.
    bool bothTimes = false;
    // FAT and exFAT hold years 1980 to 2107 only; the driver would clamp a
    // time outside silently.
    bool fatTimeRange = false;
};

// What the file system of an entry, or of an open folder, keeps. Asked
// once per file system for FUSE mounts (the answer is kept per mount); one
// statfs otherwise.
CardTraits traitsOf(const Sys& sys, const Loc& loc);
CardTraits traitsOfFolder(const Sys& sys, int dirFd);

// The card's own ReadOnly, Hidden, System and Archive bits of an entry (not a
// link); nullopt when the card gives none for it (no such interface, the
// entry can't be opened), and the caller falls back to the blob's defaults.
std::optional<quint32> readCardBits(const Sys& sys, const CardTraits& traits, const Loc& loc);
// The same for the entry `name` of an open folder, for listings; `path` is
// the entry's path as the program writes it (for the test seams).
std::optional<quint32> readCardBitsIn(const Sys& sys, const CardTraits& traits, int dirFd, const char* name,
                                      const QByteArray& folderPrefix, const QString& path);
// Sets the card's ReadOnly, Hidden, System and Archive bits to `bits`,
// keeping every other bit it holds. 0, or the errno; ENOTTY or EOPNOTSUPP
// when the card has no such interface after all.
int writeCardBits(const Sys& sys, const CardTraits& traits, const Loc& loc, quint32 bits);

// ntfs-3g's creation time of an entry, in NT time.
std::optional<quint64> readNtfsCrtime(const Loc& loc);
int writeNtfsCrtime(const Sys& sys, const Loc& loc, quint64 ntTime);

// A local time a FAT or exFAT card can hold (years 1980 to 2107).
bool inFatTimeRange(qint64 unixSeconds);

} // namespace tavil::platform::lfs
