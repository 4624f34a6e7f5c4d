/*
 * An in-memory folder tree that stands in for platform::FileSystem in tests. addDir and addFile
 * append entries to the listing of a parent path, and setInode gives a path an identity. stat,
 * folderId and exists treat every path with an inode as an existing folder on device 1, so two
 * paths given one inode look like the same folder. listDir returns the recorded entries, fails for
 * paths marked unreadable or without an inode, and logs every request in listed. isNetworkPath is
 * a prefix test, and every other operation fails with IllegalCall. All keys pass through strip, so
 * "/a/" and "/a" meet at one entry.
 */
#pragma once

#include "platform/filesystem.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace tavil::test {

// A folder tree held in memory, for what a real temporary folder cannot show:
// the root "/", a folder met twice, a folder that cannot be read, a network
// path. Only listing, stat and the network test do anything; the rest fails.
class MapFs final : public platform::FileSystem {
public:
    // Adds a folder below parent (which need not be listed itself) with its
    // own identity; returns the child's path.
    QString addDir(const QString& parent, const QString& name, quint64 inode, bool hidden = false)
    {
        // Joins with exactly one "/": parent "/" and name "x" give "/x", not "//x", and parent
        // "/a/" gives "/a/x".
        const QString path = (parent.endsWith(u'/') ? parent : parent + u'/') + name;
        platform::DirEntry entry;
        entry.name = name;
        entry.isDir = true;
        // Hidden when asked for, or when the name starts with a dot, whatever the flag says.
        entry.isHidden = hidden || name.startsWith(u'.');
        // The parent is stored under its stripped key. Nothing checks for duplicates, so adding
        // one name twice lists it twice.
        listing[strip(parent)].append(entry);
        // The parent gets no inode here, so listDir on it fails with NoPath until it is given one
        // by addDir or setInode.
        setInode(path, inode);
        return path;
    }
    // A file entry has isDir false and no inode, so stat and exists on its path report that
    // nothing is there.
    void addFile(const QString& parent, const QString& name)
    {
        platform::DirEntry entry;
        entry.name = name;
        listing[strip(parent)].append(entry);
    }
    void setInode(const QString& path, quint64 inode) { inodes[strip(path)] = inode; }

    // Only the inode table decides existence. A path without an inode gets a default FileInfo
    // back.
    platform::FileInfo stat(const QString& path) override
    {
        platform::FileInfo info;
        const auto it = inodes.constFind(strip(path));
        if (it == inodes.constEnd())
            return info;
        info.exists = true;
        info.isDir = true;
        info.device = 1;
        info.inode = *it;
        return info;
    }
    platform::FolderId folderId(const QString& path) override
    {
        const platform::FileInfo info = stat(path);
        platform::FolderId id;
        // Valid only for a path with an inode, because such a path always comes back as an
        // existing folder.
        id.valid = info.exists && info.isDir;
        id.device = info.device;
        id.inode = info.inode;
        return id;
    }
    bool exists(const QString& path) override { return inodes.contains(strip(path)); }
    bool openable(const QString&) override { return false; }
    platform::FsStatus rename(const QString&, const QString&) override { return unsupported(); }
    platform::FolderHold holdFolder(const QString&) override { return {}; }
    platform::FsStatus copy(const QString&, const QString&, const platform::CopyProgress&) override
    {
        return unsupported();
    }
    platform::FsStatus move(const QString&, const QString&, const platform::CopyProgress&) override
    {
        return unsupported();
    }
    platform::FsStatus remove(const QString&) override { return unsupported(); }
    platform::FsStatus makeDir(const QString&) override { return unsupported(); }
    platform::FsStatus moveToTrash(const QString&) override { return unsupported(); }
    platform::FsStatus readAttributes(const QString&, quint32*) override { return unsupported(); }
    platform::FsStatus writeAttributes(const QString&, quint32) override { return unsupported(); }
    platform::FsStatus readTimes(const QString&, platform::FileTimes*) override { return unsupported(); }
    platform::FsStatus writeTimes(const QString&, const QDateTime&, const QDateTime&, const QDateTime&,
                                  platform::TimesStatus* = nullptr) override
    {
        return unsupported();
    }
    // The raw argument is recorded before stripping and before any failure, so listed shows every
    // request exactly as it was passed. Unreadable is checked first, so such a path fails with
    // Denied even without an inode. On failure, entries is left untouched.
    platform::FsStatus listDir(const QString& dir, QList<platform::DirEntry>* entries) override
    {
        listed.append(dir);
        const QString key = strip(dir);
        if (unreadable.contains(key))
            return platform::FsStatus{platform::Err::Denied, 13, false};
        if (!inodes.contains(key))
            return platform::FsStatus{platform::Err::NoPath, 2, false};
        *entries = listing.value(key);
        return {};
    }
    bool isNetworkPath(const QString& path) override
    {
        // A plain string prefix with no check for a separator: root "/n" also matches "/nx/a".
        for (const QString& root : network)
            if (path.startsWith(root))
                return true;
        return false;
    }

    // The keys are stripped paths, as strip gives them.
    QMap<QString, QList<platform::DirEntry>> listing; // folder (no closing "/" but "/") → entries
    QMap<QString, quint64> inodes;
    QSet<QString> unreadable;
    QStringList network; // paths below these are network paths
    QStringList listed;  // every folder listDir was asked for

private:
    // Drops one closing "/", but never from "/" itself: "/a/" becomes "/a", "/" stays "/", and
    // "/a//" becomes "/a/".
    static QString strip(const QString& path)
    {
        return (path.size() > 1 && path.endsWith(u'/')) ? path.chopped(1) : path;
    }
    static platform::FsStatus unsupported() { return platform::FsStatus{platform::Err::IllegalCall, 0, false}; }
};

} // namespace tavil::test
