#include "platform/linuxblob.h"
#include "platform/linuxops.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavil::platform::lfs {

namespace {

// A temporary file in the target folder that becomes the target only when
// it is complete.
class TemporaryFile {
public:
    explicit TemporaryFile(const Sys& sys) : m_sys(sys) {}
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0 or errno.
    int create(const Loc& target)
    {
        // An unnamed file vanishes by itself if anything fails or the program
        // dies half-way.
        int e = m_sys.open(folderOf(target), O_TMPFILE | O_WRONLY, 0600, m_fd.out());
        if (e == 0)
            return 0;
        if (e != EOPNOTSUPP && e != EISDIR && e != EINVAL)
            return e;
        // No unnamed files here: a hidden name, removed on failure.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const Loc loc = sibling(target, temporaryName());
            e = m_sys.open(loc, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW, 0600, m_fd.out());
            if (e == 0) {
                m_named = loc;
                m_isNamed = true;
                return 0;
            }
            if (e != EEXIST)
                return e;
        }
        return EEXIST;
    }

    int fd() const { return m_fd.get(); }
    bool isNamed() const { return m_isNamed; }
    const Loc& named() const { return m_named; }

    // The file has its final name: nothing to remove any more.
    void release()
    {
        m_fd.reset();
        m_isNamed = false;
    }

    void discard()
    {
        m_fd.reset();
        if (m_isNamed)
            ::unlinkat(m_named.dirFd, m_named.c(), 0);
        m_isNamed = false;
    }

private:
    const Sys& m_sys;
    Fd m_fd;
    Loc m_named;
    bool m_isNamed = false;
};

// Only a plain file is copied; reading a FIFO or a device would block or
// never end, and a folder or a link loop has no data to copy.
FsStatus notAFile()
{
    FsStatus st{Err::Access, 0, true};
    st.notAFile = true;
    return st;
}

// Whether the folder a new entry was to go into has gone: removed while it
// was held (its descriptor then has no links left), or no longer a folder at
// its path. An unnamed file in a removed folder fails with EPERM on ext4, and
// that is no write-protected disk.
bool folderGone(const Loc& folder)
{
    struct stat st;
    if (folder.held() && ::fstat(folder.dirFd, &st) == 0 && st.st_nlink == 0)
        return true;
    if (folder.held())
        return false;
    const int e = statAt(folder, &st);
    return e == ENOENT || e == ENOTDIR || (e == 0 && !S_ISDIR(st.st_mode));
}

// A failure in making or naming the target, told as "path not found" when
// its folder is what went missing.
FsStatus targetStatus(int sysErrno, const Loc& to)
{
    if (folderGone(folderOf(to)))
        return FsStatus{Err::NoPath, sysErrno, false};
    return statusFromErrno(sysErrno, ErrnoContext::Folder);
}

// Data chunks between two progress reports.
constexpr size_t kChunk = 8 * 1024 * 1024;

enum class DataResult { Done, Failed, Cancelled };

struct DataStatus {
    DataResult result = DataResult::Done;
    int sysErrno = 0;
    bool reading = false;
};

bool report(const CopyOptions& options, qint64 done, qint64 total)
{
    return !options.progress || !*options.progress || (*options.progress)(done, total);
}

// The data, with the source's holes kept as holes, as cp keeps them: a disk
// image of a few megabytes in gigabytes of holes stays a few megabytes (and
// a copy of it is quick). Each stretch of data is copied to the same place
// in the target: by the kernel where it can copy between the two files,
// else by reading and writing. A hole at the end is the target's size.
class DataCopy {
public:
    DataCopy(const Sys& sys, int in, int out, const QString& target, qint64 total, const CopyOptions& options)
        : m_sys(sys), m_in(in), m_out(out), m_target(target), m_total(total), m_options(options)
    {
    }

    DataStatus run()
    {
        // Faults are checked once per chunk, as the writes are.
        if (const int e = m_sys.fault("write", m_target))
            return failed(e);
        // Shared blocks where the file system offers them (a reflink): the
        // holes stay holes by themselves.
        if (::ioctl(m_out, FICLONE, m_in) == 0)
            return {};
        qint64 pos = 0;
        for (;;) {
            const off_t start = ::lseek(m_in, pos, SEEK_DATA);
            if (start < 0) {
                if (errno == ENXIO)
                    break; // nothing but a hole from pos to the end
                if (errno != EINVAL && errno != EOPNOTSUPP)
                    return failedReading(errno);
                // Holes can't be found here: the rest is all data.
                if (const DataStatus st = stretch(&pos, -1); st.result != DataResult::Done)
                    return st;
                break;
            }
            const off_t end = ::lseek(m_in, start, SEEK_HOLE);
            if (end < 0)
                return failedReading(errno);
            if (end <= start)
                break;
            pos = start;
            if (const DataStatus st = stretch(&pos, end); st.result != DataResult::Done)
                return st;
            if (pos < end)
                break; // the source ended before its data did: it was cut short meanwhile
        }
        struct stat st;
        if (::fstat(m_in, &st) != 0)
            return failedReading(errno);
        if (st.st_size > pos) {
            if (::ftruncate(m_out, st.st_size) != 0)
                return failed(errno);
            pos = st.st_size;
        }
        // The last bytes are reported too, so the report ends at the whole
        // file.
        if (pos > m_told && !tell(pos))
            return {DataResult::Cancelled, 0, false};
        return {};
    }

private:
    static DataStatus failed(int e) { return {DataResult::Failed, e, false}; }
    static DataStatus failedReading(int e) { return {DataResult::Failed, e, true}; }

    // False when the run is to stop.
    bool tell(qint64 pos)
    {
        m_told = pos;
        return report(m_options, pos, std::max(m_total, pos));
    }
    bool reached(qint64 pos) { return pos - m_told < qint64(kChunk) || tell(pos); }

    // Copies from *pos up to end (-1: the end of the file), advancing *pos.
    DataStatus stretch(qint64* pos, qint64 end)
    {
        return m_kernel ? byKernel(pos, end) : byReading(pos, end);
    }

    DataStatus byKernel(qint64* pos, qint64 end)
    {
        while (end < 0 || *pos < end) {
            const size_t want = end < 0 ? kChunk : size_t(std::min<qint64>(qint64(kChunk), end - *pos));
            loff_t from = *pos;
            loff_t to = *pos;
            const ssize_t n = ::copy_file_range(m_in, &from, m_out, &to, want, 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // Not between these files: the plain way, from where it stopped.
                if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
                    m_kernel = false;
                    return byReading(pos, end);
                }
                // Which side failed is not said; the target is the likely one
                // (disk full), and a source that can't be read fails the open.
                return failed(errno);
            }
            if (n == 0)
                return {}; // the end of the file
            *pos += n;
            if (!reached(*pos))
                return {DataResult::Cancelled, 0, false};
            if (const int e = m_sys.fault("write", m_target))
                return failed(e);
        }
        return {};
    }

    DataStatus byReading(qint64* pos, qint64 end)
    {
        static constexpr size_t kBuffer = 1024 * 1024;
        if (m_buffer.isEmpty())
            m_buffer = QByteArray(qsizetype(kBuffer), Qt::Uninitialized);
        if (::lseek(m_out, *pos, SEEK_SET) < 0)
            return failed(errno);
        while (end < 0 || *pos < end) {
            const size_t want = end < 0 ? kBuffer : size_t(std::min<qint64>(qint64(kBuffer), end - *pos));
            const ssize_t n = ::pread(m_in, m_buffer.data(), want, *pos);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return failedReading(errno);
            }
            if (n == 0)
                return {}; // the end of the file
            if (const int e = m_sys.writeAll(m_out, m_target, m_buffer.constData(), size_t(n)))
                return failed(e);
            *pos += n;
            if (!reached(*pos))
                return {DataResult::Cancelled, 0, false};
        }
        return {};
    }

    const Sys& m_sys;
    const int m_in;
    const int m_out;
    const QString& m_target;
    const qint64 m_total;
    const CopyOptions& m_options;
    bool m_kernel = true; // copy_file_range works between these two files
    qint64 m_told = 0;    // how far the last report went
    QByteArray m_buffer;
};

// What an extended attribute call fills in: the size it needs first, then
// the bytes; asked again when it grew in between. 0 or errno.
template <typename Get>
int readGrowing(Get get, QByteArray* out)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return errno;
        out->resize(qsizetype(size));
        if (size == 0)
            return 0;
        const ssize_t n = get(out->data(), size_t(size));
        if (n >= 0) {
            out->resize(qsizetype(n));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

// A move takes along what mv takes: the user's extended attributes and the
// access list (which the mode set afterwards keeps, as its group bits are
// the list's mask). The stored DOS attributes come along here too and are
// written again below, with their creation time.
FsStatus moveExtendedAttributes(const Sys& sys, int in, int out, const QString& target)
{
    QByteArray names;
    if (const int e = readGrowing([in](char* buf, size_t size) { return ::flistxattr(in, buf, size); }, &names))
        return e == EOPNOTSUPP ? FsStatus{} : readingStatusFromErrno(e);
    for (qsizetype at = 0; at < names.size();) {
        const char* name = names.constData() + at;
        at += qsizetype(std::strlen(name)) + 1;
        if (std::strncmp(name, "user.", 5) != 0 && std::strcmp(name, "system.posix_acl_access") != 0)
            continue;
        QByteArray value;
        if (const int e = readGrowing(
                [in, name](char* buf, size_t size) { return ::fgetxattr(in, name, buf, size); }, &value)) {
            if (e == ENODATA)
                continue; // removed since it was listed
            return readingStatusFromErrno(e);
        }
        const int e = sys.fsetxattr(out, target, name, value);
        // A target file system that keeps no such attribute (a card) can't
        // take it along; the data is what counts, as for the stored
        // attributes below.
        if (e != 0 && e != EOPNOTSUPP)
            return statusFromErrno(e, ErrnoContext::Folder);
    }
    return {};
}

} // namespace

FsStatus copyEntry(const Sys& sys, const Loc& from, const Loc& to, const CopyOptions& options)
{
    struct stat st;
    // A link is copied as the file it points to, as cp does; checked before
    // opening, so a device is never opened at all.
    if (const int e = statAt(from, &st))
        return e == ELOOP ? notAFile() : readingStatusFromErrno(e);
    if (!S_ISREG(st.st_mode))
        return notAFile();
    Fd in;
    if (const int e = sys.open(from, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, in.out()))
        return e == ELOOP ? notAFile() : readingStatusFromErrno(e);
    if (::fstat(in.get(), &st) != 0)
        return readingStatusFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return notAFile();

    struct stat existing;
    if (lstatAt(to, &existing) == 0)
        return FsStatus{Err::Exists, EEXIST, false};

    TemporaryFile out(sys);
    if (const int e = out.create(to))
        return targetStatus(e, to);
    // Faults in the temporary are reported against the target.
    const QString& target = to.path;

    const DataStatus data = DataCopy(sys, in.get(), out.fd(), target, qint64(st.st_size), options).run();
    switch (data.result) {
    case DataResult::Done:
        break;
    case DataResult::Cancelled:
        return FsStatus{Err::Interrupted, 0, false};
    case DataResult::Failed:
        return data.reading ? readingStatusFromErrno(data.sysErrno)
                            : statusFromErrno(data.sysErrno, ErrnoContext::Folder);
    }

    if (options.forMove) {
        if (const FsStatus moved = moveExtendedAttributes(sys, in.get(), out.fd(), target); !moved.ok())
            return moved;
    }

    // Attributes travel with the file; the copy is a new file, created now,
    // unless it is a move, which keeps its creation time.
    const QByteArray toName = lastPartOf(to);
    const Blob blob = readBlob(in.get());
    std::optional<DosAttrib> value;
    if (blob.decoded)
        value = blobToRewrite(toName, st.st_mode, blob);
    if (!options.forMove) {
        if (value) {
            value->creationTime = unixSecondsToNtTime(QDateTime::currentSecsSinceEpoch());
            value->validFlags |= kDosValidCreation;
        }
    } else {
        struct statx sx;
        if (::statx(in.get(), "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &sx) == 0) {
            if (const auto created = creationSeconds(blob, sx)) {
                if (!value)
                    value = blobToRewrite(toName, st.st_mode, Blob());
                value->creationTime = unixSecondsToNtTime(*created);
                value->validFlags |= kDosValidCreation;
            }
        }
    }
    if (value || blob.state == Blob::Present) {
        const QByteArray bytes = value ? encodeDosAttrib(*value) : blob.bytes;
        const int e = sys.fsetxattr(out.fd(), target, bytes);
        // A target file system without user attributes cannot keep them;
        // the data is what counts.
        if (e != 0 && e != EOPNOTSUPP)
            return statusFromErrno(e, ErrnoContext::Folder);
    }

    if (const int e = sys.fchmod(out.fd(), target, st.st_mode & 0777))
        return statusFromErrno(e, ErrnoContext::Folder);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (const int e = sys.futimens(out.fd(), target, times))
        return statusFromErrno(e, ErrnoContext::Folder);
    if (options.forMove) {
        if (const int e = sys.fsync(out.fd(), target))
            return statusFromErrno(e, ErrnoContext::Folder);
    }

    if (out.isNamed()) {
        const FsStatus placed = renameEntry(sys, out.named(), to);
        if (!placed.ok()) // the temporary is removed by out's destructor
            return folderGone(folderOf(to)) ? FsStatus{Err::NoPath, placed.sysErrno, false} : placed;
        out.release();
    } else if (const int e = sys.linkTemporary(out.fd(), to)) {
        if (e == EEXIST)
            return FsStatus{Err::Exists, EEXIST, false};
        return targetStatus(e, to);
    }

    if (options.forMove) {
        // The new name on disk too before the source goes.
        Fd folder;
        const Loc where = folderOf(to);
        if (sys.open(where, O_RDONLY | O_DIRECTORY, 0, folder.out()) == 0)
            (void)sys.fsync(folder.get(), where.path);
    }
    return {};
}

} // namespace tavil::platform::lfs
