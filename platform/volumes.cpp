/*
 * Gives the program's volumes as root paths, tells whether one is ready, finds the volume that
 * holds a path and reads the kernel's mount table into Mount records. roots begins with "/" and
 * adds, once each, every valid mount point whose file system type is not a kernel view; volumeOf
 * picks among such roots by whole-part prefix. parseMountTable turns /proc/self/mountinfo text
 * into Mounts, which systemMounts reads for this process and mountsOfDevice narrows to one device.
 */
#include "platform/volumes.h"

#include <QFile>
#include <QStorageInfo>

#include <sys/sysmacros.h>

namespace tavil::platform {

QStringList SystemVolumes::roots()
{
    QStringList out{QStringLiteral("/")};
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid() || v.rootPath().isEmpty())
            continue;
        const QByteArray type = v.fileSystemType();
        // Kernel views, not places where a user keeps files.
        static const char* const kSkipped[] = {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
                                               "securityfs", "debugfs", "tracefs", "pstore", "bpf",
                                               "mqueue", "hugetlbfs", "configfs", "fusectl", "autofs",
                                               "binfmt_misc", "efivarfs", "squashfs", "overlay", "nsfs"};
        bool skip = false;
        for (const char* t : kSkipped)
            skip = skip || type == t;
        // A mount point seen before, "/" included, is listed once.
        if (skip || out.contains(v.rootPath()))
            continue;
        out.append(v.rootPath());
    }
    return out;
}

bool SystemVolumes::isReady(const QString& root)
{
    const QStorageInfo info(root);
    return info.isValid() && info.isReady();
}

QString volumeOf(const QStringList& roots, const QString& path)
{
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        // Whole parts only: with the root "/mnt/a", "/mnt/a/x" is under it but "/mnt/ab" is not.
        // Reading past the root's end is sound here, as the path starts with the root and differs
        // from it.
        const bool under = root == u"/" || path == root
            || (path.startsWith(root) && (root.endsWith(u'/') || path.at(root.size()) == u'/'));
        if (under && root.size() > best.size())
            best = root;
    }
    return best;
}

namespace {

// "\040" and the like, as the mount table writes blanks in its fields.
QByteArray unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash and three octal digits make one byte: "a\040b" gives "a b". A backslash
        // without three digits after it is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

QList<Mount> parseMountTable(const QByteArray& table)
{
    // id parent major:minor root point options [optional...] - type source super
    QList<Mount> out;
    const QList<QByteArray> lines = table.split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // Too short a line, such as the empty one after the last newline, is skipped.
        if (fields.size() < 5)
            continue;
        const QList<QByteArray> numbers = fields.at(2).split(':');
        bool idOk = false, majorOk = false, minorOk = false;
        Mount m;
        m.id = fields.at(0).toULongLong(&idOk);
        if (numbers.size() == 2)
            m.device = makedev(numbers.at(0).toUInt(&majorOk), numbers.at(1).toUInt(&minorOk));
        // A line whose id or "major:minor" field does not read as numbers is left out.
        if (!idOk || !majorOk || !minorOk)
            continue;
        m.root = unescapeMountField(fields.at(3));
        m.point = unescapeMountField(fields.at(4));
        // The separator is looked for from the seventh field on, past the optional fields; without
        // it the type stays empty.
        const qsizetype dash = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (dash >= 0 && dash + 1 < fields.size())
            m.type = fields.at(dash + 1);
        out.append(m);
    }
    return out;
}

QList<Mount> systemMounts()
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return parseMountTable(table.readAll());
}

QList<Mount> mountsOfDevice(dev_t device)
{
    QList<Mount> out = systemMounts();
    out.removeIf([device](const Mount& m) { return m.device != device; });
    return out;
}

} // namespace tavil::platform
