#pragma once

// The watches LinuxFileSystem keeps on shown folders: one inotify instance
// for all of them (the system allows each user only a few instances), made
// when the first watch is asked for.

#include "platform/filesystem.h"

#include <QList>

#include <memory>

namespace tavil::platform::lfs {

class FolderWatcher final : public std::enable_shared_from_this<FolderWatcher> {
public:
    FolderWatcher() = default;
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // A watch on the folder open as fd (any kind of descriptor of it);
    // empty when none can be had.
    std::shared_ptr<const FolderWatch> watch(int fd);

private:
    class Watch;
    struct Entry {
        int wd = -1;
        int holders = 0;
        quint64 events = 0; // the folder's own events seen so far
        bool dead = false;  // the system dropped the watch (unmounted, removed)
    };
    Entry* entry(int wd);
    // Reads the events that have come, without waiting.
    void drain();
    bool gone(int wd, quint64 eventsAtStart);
    void release(int wd);

    int m_fd = -1;
    bool m_failed = false; // no instance could be had: none is tried again
    QList<Entry> m_entries; // one per folder watched: a short list
};

} // namespace tavil::platform::lfs
