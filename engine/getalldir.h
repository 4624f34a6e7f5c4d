#pragma once

#include "platform/filesystem.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavil::engine {

class RunHost;

// A folder found whose own folders could not be listed, and why.
struct UnreadFolder {
    QString folder; // with its closing "/"
    platform::FsStatus status;
};

// Lists the folder tree below root breadth first: the root (with its "/")
// first, then every sub-folder in the order found (within a folder, the file
// system's order). Hidden and system folders are left out, and so are
// symbolic links to folders, which lead out of the tree; a folder that
// vanished or cannot be read is passed over, and unread (when given) names
// it; a folder reached twice (a bind
// mount of a folder above it) is listed once, so the walk always ends.
// Status panel 1 shows the search and its animation, panel 2 the folder being
// read; both are emptied at the end. When ids is given it receives, entry by
// entry, which folder each path led to when it was found, so that a folder
// put in its place before the walk reaches it is not taken for it. Each
// folder is read through its parent's open descriptor, so a tree deeper than
// a whole path can name is walked to its end.
QStringList GetAllDir(const QString& root, platform::FileSystem& fs, RunHost& host,
                      QList<platform::FolderId>* ids = nullptr, QList<UnreadFolder>* unread = nullptr);

} // namespace tavil::engine
