#include "platform/linuxwatch.h"

#include <QByteArray>

#include <cerrno>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

namespace tavil::platform::lfs {

namespace {
// The folder's own fate only: nothing that happens inside it.
constexpr uint32_t kMask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Unmounting and the end of a watch are told whatever the mask.
constexpr uint32_t kGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
} // namespace

class FolderWatcher::Watch final : public FolderWatch {
public:
    Watch(std::shared_ptr<FolderWatcher> owner, int wd, quint64 eventsAtStart)
        : m_owner(std::move(owner)), m_wd(wd), m_eventsAtStart(eventsAtStart)
    {
    }
    ~Watch() override { m_owner->release(m_wd); }
    bool gone() const override { return m_owner->gone(m_wd, m_eventsAtStart); }

private:
    std::shared_ptr<FolderWatcher> m_owner;
    int m_wd;
    quint64 m_eventsAtStart;
};

FolderWatcher::~FolderWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderWatcher::Entry* FolderWatcher::entry(int wd)
{
    for (Entry& e : m_entries) {
        if (e.wd == wd)
            return &e;
    }
    return nullptr;
}

std::shared_ptr<const FolderWatch> FolderWatcher::watch(int fd)
{
    if (m_fd < 0 && !m_failed) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_failed = m_fd < 0;
    }
    if (m_fd < 0)
        return {};
    // Events already queued belong to watches made before this one.
    drain();
    // Through the descriptor, so a folder of any depth can be watched.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    const int wd = ::inotify_add_watch(m_fd, path.constData(), kMask);
    if (wd < 0)
        return {};
    // The same folder watched again gets the same number from the system:
    // it is given back only when its last holder lets go.
    Entry* e = entry(wd);
    if (e == nullptr || e->dead) {
        if (e == nullptr) {
            m_entries.append(Entry{wd, 0, 0, false});
            e = &m_entries.last();
        } else {
            *e = Entry{wd, e->holders, e->events, false};
        }
    }
    ++e->holders;
    return std::make_shared<Watch>(shared_from_this(), wd, e->events);
}

void FolderWatcher::drain()
{
    if (m_fd < 0)
        return;
    alignas(struct inotify_event) char buffer[4096];
    while (true) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return; // EAGAIN: nothing more has come
        for (ssize_t at = 0; at + ssize_t(sizeof(struct inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: any folder may have gone.
                for (Entry& e : m_entries)
                    ++e.events;
            } else if (Entry* e = entry(event->wd); e != nullptr && (event->mask & kGoneEvents)) {
                ++e->events;
                if (event->mask & (IN_IGNORED | IN_UNMOUNT))
                    e->dead = true;
            }
            at += ssize_t(sizeof(struct inotify_event)) + event->len;
        }
    }
}

bool FolderWatcher::gone(int wd, quint64 eventsAtStart)
{
    drain();
    const Entry* e = entry(wd);
    return e == nullptr || e->dead || e->events != eventsAtStart;
}

void FolderWatcher::release(int wd)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.wd != wd || --e.holders > 0)
            continue;
        if (!e.dead)
            (void)::inotify_rm_watch(m_fd, wd);
        m_entries.removeAt(i);
        return;
    }
}

} // namespace tavil::platform::lfs
