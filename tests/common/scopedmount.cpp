#include "tests/common/scopedmount.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/statfs.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tavil::test {

namespace {

QString errnoText(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Root's tools, which a test run's PATH may lack.
QString findTool(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

// A 1 MiB ext2 with 128-byte inodes in image; empty when made, else why not.
QString makeExt2(const QString& image)
{
    const QString mkfs = findTool(QStringLiteral("mkfs.ext2"));
    if (mkfs.isEmpty())
        return QStringLiteral("mkfs.ext2 is not installed");
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(1024 * 1024))
        return QStringLiteral("cannot make the image file ") + image;
    file.close();
    QProcess p;
    p.start(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"), QStringLiteral("128"), image});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("mkfs.ext2 failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

// Attaches image to a free loop device that goes back by itself once
// unmounted and closed; empty when done, else why not.
QString attachLoop(const QString& image, QByteArray* device, int* loopFd)
{
    QString problem;
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0)
        return errnoText("/dev/loop-control");
    const int backing = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
    // Another test may take the free device first: ask again.
    for (int attempt = 0; backing >= 0 && *loopFd < 0 && attempt < 20; ++attempt) {
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) {
            problem = errnoText("no free loop device");
            break;
        }
        char name[32];
        std::snprintf(name, sizeof name, "/dev/loop%d", number);
        const int fd = ::open(name, O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            problem = errnoText(name);
            break;
        }
        struct loop_config config;
        std::memset(&config, 0, sizeof config);
        config.fd = unsigned(backing);
        // The device goes back by itself once unmounted and closed.
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
            *loopFd = fd;
            *device = name;
            problem.clear();
        } else {
            problem = errnoText("attaching the loop device");
            ::close(fd);
            if (errno != EBUSY)
                break;
        }
    }
    if (backing < 0)
        problem = errnoText("opening the image");
    else
        ::close(backing);
    ::close(control);
    return problem;
}

// Gives the loop device back (once nothing else holds it).
void detachLoop(int loopFd)
{
    if (loopFd < 0)
        return;
    (void)::ioctl(loopFd, LOOP_CLR_FD, 0);
    ::close(loopFd);
}

} // namespace

ScopedLoopMount::ScopedLoopMount(const QString& image, const QString& over) : ScopedLoopMount(image, over, false) {}

ScopedLoopMount::ScopedLoopMount(const QString& image, const QString& over, bool reuse) : m_over(over.toUtf8())
{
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
        m_problem = makeExt2(image);
        if (!m_problem.isEmpty())
            return;
    }
    m_problem = attachLoop(image, &m_device, &m_loopFd);
}

ScopedLoopMount::~ScopedLoopMount()
{
    unmount();
    detachLoop(m_loopFd);
}

bool ScopedLoopMount::unmount()
{
    if (!m_mounted)
        return true;
    m_mounted = false;
    if (::umount2(m_over.constData(), 0) == 0)
        return true;
    ::umount2(m_over.constData(), MNT_DETACH);
    return false;
}

ScopedOverlay::ScopedOverlay(const QString& lower, const QString& scratch)
    : m_merged(scratch + QStringLiteral("/merged"))
{
    const QString upper = scratch + QStringLiteral("/upper");
    const QString work = scratch + QStringLiteral("/work");
    for (const QString& dir : {upper, work, m_merged}) {
        if (!QDir().mkpath(dir))
            return;
    }
    const QByteArray options = QStringLiteral("lowerdir=%1,upperdir=%2,workdir=%3").arg(lower, upper, work).toUtf8();
    m_mounted = ::mount("overlay", QFile::encodeName(m_merged).constData(), "overlay", 0, options.constData()) == 0;
}

ScopedOverlay::~ScopedOverlay()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_merged).constData(), MNT_DETACH);
}

namespace {

// What a FUSE mount's statfs says it is.
constexpr __fsword_t kFuseMagic = 0x65735546;

bool fuseMountedOn(const QByteArray& over)
{
    struct statfs fs;
    return ::statfs(over.constData(), &fs) == 0 && fs.f_type == kFuseMagic;
}

// Formats a 16 MiB image; empty when made, else why not.
QString makeCardImage(ScopedCard::Type type, const QString& image)
{
    struct Maker {
        const char* tool;
        const char* package;
        QStringList options;
    };
    const Maker maker = type == ScopedCard::Type::Exfat ? Maker{"mkfs.exfat", "exfatprogs", {}}
        : type == ScopedCard::Type::Ntfs               ? Maker{"mkntfs", "ntfs-3g", {u"-F"_s, u"-Q"_s}}
                                                       : Maker{"mkfs.vfat", "dosfstools", {u"-F"_s, u"32"_s}};
    const QString mkfs = findTool(QString::fromLatin1(maker.tool));
    if (mkfs.isEmpty())
        return QStringLiteral("%1 (%2) is not installed").arg(QLatin1String(maker.tool), QLatin1String(maker.package));
    QFile file(image);
    // FAT32 wants at least 32 MiB.
    if (!file.open(QIODevice::WriteOnly) || !file.resize((type == ScopedCard::Type::Vfat ? 40 : 16) * 1024 * 1024))
        return QStringLiteral("cannot make the image file ") + image;
    file.close();
    QProcess p;
    p.start(mkfs, maker.options + QStringList{image});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return mkfs + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

} // namespace

struct ScopedCard::Driver {
    QProcess process;
};

ScopedCard::ScopedCard(Type type, const QString& image, const QString& over)
    : ScopedCard(type, image, over, false)
{
}

const char* ScopedCard::name(Type type)
{
    switch (type) {
    case Type::Exfat:
        return "exfat-fuse";
    case Type::Ntfs:
        return "ntfs-3g";
    case Type::Vfat:
        break;
    }
    return "vfat";
}

ScopedCard::ScopedCard(Type type, const QString& image, const QString& over, bool reuse)
    : m_over(QFile::encodeName(over))
{
    if (type == Type::Vfat) {
        if (!reuse) {
            m_problem = makeCardImage(type, image);
            if (!m_problem.isEmpty())
                return;
        }
        QByteArray device;
        m_problem = attachLoop(image, &device, &m_loopFd);
        if (m_loopFd < 0)
            return;
        // As a desktop mounts a card: names in UTF-8, case kept as written.
        m_mounted = ::mount(device.constData(), m_over.constData(), "vfat", 0, "utf8,shortname=mixed") == 0;
        if (!m_mounted)
            m_problem = errno == ENODEV ? QStringLiteral("this kernel has no vfat") : errnoText("mounting vfat");
        return;
    }
    const bool exfat = type == Type::Exfat;
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_problem = errnoText("/dev/fuse");
        return;
    }
    const QString driver = findTool(exfat ? QStringLiteral("mount.exfat-fuse") : QStringLiteral("ntfs-3g"));
    if (driver.isEmpty()) {
        m_problem = QString::fromLatin1(name(type)) + QStringLiteral(" is not installed");
        return;
    }
    if (!reuse) {
        m_problem = makeCardImage(type, image);
        if (!m_problem.isEmpty())
            return;
    }
    QStringList args;
    if (exfat) {
        // exfat-fuse takes only a block device.
        QByteArray device;
        m_problem = attachLoop(image, &device, &m_loopFd);
        if (m_loopFd < 0)
            return;
        // -d keeps it in the foreground (and talkative: its log goes to a file).
        args = {QStringLiteral("-d"), QString::fromLatin1(device), over};
    } else {
        args = {QStringLiteral("-o"), QStringLiteral("no_detach"), image, over};
    }
    m_driver = std::make_unique<Driver>();
    QProcess& p = m_driver->process;
    const QString log = image + QStringLiteral(".log");
    p.setStandardOutputFile(log);
    p.setStandardErrorFile(log, QIODevice::Append);
    // Should the test die without taking the card out, the driver goes with
    // it and takes its mount along.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p.start(driver, args);
    if (!p.waitForStarted(10000)) {
        m_problem = driver + QStringLiteral(" did not start");
        return;
    }
    for (int waited = 0; waited < 10000 && !fuseMountedOn(m_over); waited += 20) {
        if (p.waitForFinished(20))
            break;
    }
    m_mounted = fuseMountedOn(m_over);
    if (!m_mounted) {
        QFile text(log);
        m_problem = driver + QStringLiteral(" did not mount: ")
                    + (text.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(text.readAll().right(400)) : QString());
    }
}

ScopedCard::~ScopedCard()
{
    unmount();
    detachLoop(m_loopFd);
}

bool ScopedCard::unmount()
{
    bool clean = true;
    if (m_mounted) {
        m_mounted = false;
        if (::umount2(m_over.constData(), 0) != 0) {
            ::umount2(m_over.constData(), MNT_DETACH);
            clean = false;
        }
    }
    if (m_driver && m_driver->process.state() != QProcess::NotRunning) {
        // Gone once it has written the card back; a hung one is killed.
        if (!m_driver->process.waitForFinished(15000)) {
            m_driver->process.kill();
            m_driver->process.waitForFinished(5000);
            clean = false;
        }
    }
    return clean;
}

} // namespace tavil::test
