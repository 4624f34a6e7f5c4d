#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <time.h>

// Small probes of files on disk below the platform layer, for tests that
// check what really reached the file system.
namespace tavil::test {

// The path as the system calls take it.
QByteArray native(const QString& path);

// What lstat says about path (all zero when it fails).
struct stat statOf(const QString& path);

// Sets the access and write times of path exactly, in seconds and
// nanoseconds since the epoch.
bool setTimes(const QString& path, timespec access, timespec write);

// Whether user extended attributes can be stored on path, an existing file
// or folder; the probe attribute is removed again.
bool userXattrsWork(const QString& path);

// Whether files made in folder can keep user extended attributes; the probe
// file is removed again.
bool userXattrsIn(const QString& folder);

// Every file below root as "path=content", sorted: the disk to compare
// before and after a run.
QStringList treeOf(const QString& root);

// A chain of depth folders named part, one in another, below top, each
// holding a file `file`: a tree deeper than a whole path can name once
// depth x (part + 1) passes 4096 bytes. Made a folder at a time; false when
// anything could not be made.
bool makeChain(const QString& top, const QByteArray& part, int depth, const char* file);
// How many folders of top and the chain below it (depth + 1 in all) hold
// an entry named name.
int countInChain(const QString& top, const QByteArray& part, int depth, const char* name);
// Removes path and everything below it, a folder at a time, however deep.
void removeTree(const QString& path);

} // namespace tavil::test
