/*
 * Implements three mount helpers for tests: an ext2 image on a loop device, a card file system
 * mounted by its FUSE driver, and an overlay. Each constructor runs its setup steps in order and
 * stops at the first failure, leaving mounted() false and, for the loop and FUSE mounts, the
 * reason in m_problem. Each destructor undoes only what was set up. The helpers in the anonymous
 * namespace find and run outside tools and report an empty string on success or a reason
 * otherwise. The loop mount talks to the kernel directly through /dev/loop-control, while the FUSE
 * card runs mkfs, losetup and the driver as processes.
 */
#include "tests/common/scopedmount.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavil::test {

namespace {

// Reads errno when called, so it must follow the failing call directly, before anything else can
// change errno.
QString errnoText(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A tool, root's ones included, which a test run's PATH may lack; empty when
// it is not installed.
QString findTool(const QString& name)
{
    // The test run's PATH wins; the fixed folders are tried only when PATH has no such tool.
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                 QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

// Runs a tool to its end: empty when it succeeded, else why not; its
// standard output into *out when asked.
QString runTool(const QString& name, const QStringList& args, QByteArray* out = nullptr)
{
    const QString tool = findTool(name);
    if (tool.isEmpty())
        return name + QStringLiteral(" is not installed");
    QProcess p;
    p.start(tool, args);
    // A tool that runs past 30 seconds, crashes or exits nonzero counts as failed, and its
    // standard error becomes the reason. Standard output is read only on success.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return name + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    if (out)
        *out = p.readAllStandardOutput();
    return {};
}

// An empty image file of that size; empty when made, else why not.
QString makeImage(const QString& image, qint64 size)
{
    QFile file(image);
    // WriteOnly truncates an image left by an earlier run, so the file always starts from size 0
    // before the resize.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QStringLiteral("cannot make the image file ") + image;
    return {};
}

// A 1 MiB ext2 with 128-byte inodes in image; empty when made, else why not.
QString makeExt2(const QString& image)
{
    if (QString problem = makeImage(image, 1024 * 1024); !problem.isEmpty())
        return problem;
    // -F lets mkfs work on a plain file rather than a block device.
    return runTool(QStringLiteral("mkfs.ext2"),
                   {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"), QStringLiteral("128"), image});
}

} // namespace

ScopedLoopMount::ScopedLoopMount(const QString& image, const QString& over) : ScopedLoopMount(image, over, false) {}

ScopedLoopMount::ScopedLoopMount(const QString& image, const QString& over, bool reuse) : m_over(over.toUtf8())
{
    // attach leaves m_loopFd below 0, with the reason in m_problem, whenever it fails; mount is
    // only tried once a device is held.
    attach(image, reuse);
    if (m_loopFd < 0)
        return;
    m_mounted = ::mount(m_device.constData(), m_over.constData(), "ext2", 0, nullptr) == 0;
    if (!m_mounted)
        m_problem = errnoText("mounting the loop device");
}

void ScopedLoopMount::attach(const QString& image, bool reuse)
{
    if (!reuse) {
        // With reuse, mkfs is skipped so the file system left by an earlier mount survives as it
        // was.
        m_problem = makeExt2(image);
        if (!m_problem.isEmpty())
            return;
    }
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
        m_problem = errnoText("/dev/loop-control");
        return;
    }
    // The image is opened once for all attempts and closed at the end whatever happened.
    const int backing = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
    // Another test may take the free device first: ask again.
    for (int attempt = 0; backing >= 0 && m_loopFd < 0 && attempt < 20; ++attempt) {
        // The number handed out is only a hint: another process may configure that device before
        // LOOP_CONFIGURE does, which shows as EBUSY.
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) {
            m_problem = errnoText("no free loop device");
            break;
        }
        char device[32];
        std::snprintf(device, sizeof device, "/dev/loop%d", number);
        const int fd = ::open(device, O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            m_problem = errnoText(device);
            break;
        }
        struct loop_config config;
        // Zeroing leaves offset and size limit at 0, so the device covers the whole image from its
        // first byte.
        std::memset(&config, 0, sizeof config);
        config.fd = unsigned(backing);
        // The device goes back by itself once unmounted and closed.
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
            m_loopFd = fd;
            m_device = device;
            // A success clears the EBUSY message left by an earlier attempt.
            m_problem.clear();
        } else {
            m_problem = errnoText("attaching the loop device");
            ::close(fd);
            // Only EBUSY, a device taken in the meantime, leads to another of the 20 attempts; any
            // other failure ends the loop with its reason.
            if (errno != EBUSY)
                break;
        }
    }
    if (backing < 0)
        m_problem = errnoText("opening the image");
    else
        ::close(backing);
    ::close(control);
}

ScopedLoopMount::~ScopedLoopMount()
{
    // The volume goes before the device, since a mounted device cannot be cleared.
    unmount();
    if (m_loopFd >= 0) {
        (void)::ioctl(m_loopFd, LOOP_CLR_FD, 0);
        ::close(m_loopFd);
    }
}

bool ScopedLoopMount::unmount()
{
    if (!m_mounted)
        return true;
    // Cleared before trying, so a second call or the destructor never unmounts again.
    m_mounted = false;
    if (::umount2(m_over.constData(), 0) == 0)
        return true;
    ::umount2(m_over.constData(), MNT_DETACH);
    // The lazy detach has freed the folder for the test; false tells the caller something still
    // held the volume.
    return false;
}

ScopedFuseCard::ScopedFuseCard(Kind kind, const QString& image, const QString& over) : m_over(over.toUtf8())
{
    // Checked first, so a machine without FUSE access reports that before any image is made.
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_problem = errnoText("/dev/fuse");
        return;
    }
    m_problem = makeImage(image, 16 * 1024 * 1024);
    if (!m_problem.isEmpty())
        return;
    if (kind == Kind::Ntfs3g) {
        // ntfs-3g mounts the image file itself, with no loop device.
        m_problem = runTool(QStringLiteral("mkntfs"), {QStringLiteral("-F"), QStringLiteral("-Q"), QStringLiteral("-q"), image});
        if (m_problem.isEmpty())
            m_problem = runTool(QStringLiteral("ntfs-3g"), {image, over});
    } else {
        m_problem = runTool(QStringLiteral("mkfs.exfat"), {image});
        QByteArray loop;
        if (m_problem.isEmpty())
            m_problem = runTool(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop);
        // If losetup failed, loop stays empty, so m_loop is empty and the destructor detaches
        // nothing.
        m_loop = QString::fromLocal8Bit(loop.trimmed());
        if (m_problem.isEmpty())
            m_problem = runTool(QStringLiteral("mount.exfat-fuse"), {m_loop, over});
    }
    // Mounted only when mkfs, attaching and the driver all succeeded.
    m_mounted = m_problem.isEmpty();
}

ScopedFuseCard::~ScopedFuseCard()
{
    // A plain unmount is tried first; the lazy one is used only when that fails.
    if (m_mounted && ::umount2(m_over.constData(), 0) != 0)
        ::umount2(m_over.constData(), MNT_DETACH);
    // A device still held by a driver that is going goes back when it lets go.
    if (!m_loop.isEmpty())
        (void)runTool(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop});
}

ScopedOverlay::ScopedOverlay(const QString& lower, const QString& scratch)
    : m_merged(scratch + QStringLiteral("/merged"))
{
    const QString upper = scratch + QStringLiteral("/upper");
    const QString work = scratch + QStringLiteral("/work");
    // upper, work and merged are all made under scratch; a failure leaves m_mounted false without
    // trying the mount.
    for (const QString& dir : {upper, work, m_merged}) {
        if (!QDir().mkpath(dir))
            return;
    }
    const QByteArray options = QStringLiteral("lowerdir=%1,upperdir=%2,workdir=%3").arg(lower, upper, work).toUtf8();
    m_mounted = ::mount("overlay", QFile::encodeName(m_merged).constData(), "overlay", 0, options.constData()) == 0;
}

ScopedOverlay::~ScopedOverlay()
{
    // Always lazy, so a process still inside merged cannot make the destructor fail.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_merged).constData(), MNT_DETACH);
}

} // namespace tavil::test
