#include "engine/getalldir.h"

#include "engine/runcontext.h"
#include "platform/filesystem.h"
#include "platform/names.h"
#include "support/shortenpath.h"

#include <QList>
#include <QSet>

#include <utility>

namespace tavil::engine {

namespace {
const QString kPanelPrefix = QStringLiteral(u"ｻﾌﾞﾌｫﾙﾀﾞ");
const QString kPanelSuffix = QStringLiteral("...");
constexpr int kStatusWidth = 56;
constexpr int kAnimateEvery = 20;

// "" → "検" → "検索" → "検索中" → "" ...
QString nextAnimation(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral(u"検");
    if (text == u"検")
        return QStringLiteral(u"検索");
    if (text == u"検索")
        return QStringLiteral(u"検索中");
    return {};
}

bool isWalkedFolder(const platform::DirEntry& entry)
{
    // isDir is false for a symbolic link, whatever it points at.
    return entry.isDir && !entry.isSymlink && !entry.isHidden && !entry.isSystem;
}

using SeenKey = std::pair<quint64, quint64>;

// False when the folder was met before (or cannot be looked at any more);
// id receives the folder the path leads to.
bool firstVisit(platform::FileSystem& fs, const QString& path, QSet<SeenKey>& seen, platform::FolderId* id)
{
    *id = fs.folderId(path);
    if (!id->valid)
        return false;
    const SeenKey key{id->device, id->inode};
    if (seen.contains(key))
        return false;
    seen.insert(key);
    return true;
}
} // namespace

QStringList GetAllDir(const QString& root, platform::FileSystem& fs, RunHost& host,
                      QList<platform::FolderId>* ids, QList<UnreadFolder>* unread)
{
    using support::Module1::ShortenPath;

    const QString rootPath = platform::withTrailingSeparator(root);
    QStringList found; // the queue: every folder found, without a closing "/"
    QList<platform::FolderId> foundIds;
    QSet<SeenKey> seen;
    platform::FolderId rootId;
    platform::FolderId id;
    firstVisit(fs, rootPath, seen, &rootId);

    host.setStatus(1, QStringLiteral(u"ｻﾌﾞﾌｫﾙﾀﾞ検索中..."));

    // The root pass: only the animation, no pause.
    QList<UnreadFolder> notRead;
    QList<platform::DirEntry> entries;
    // Each folder is held while it is read: what it holds is looked at
    // through it, however deep the tree, and not by its whole path again.
    platform::FolderHold hold = fs.holdFolder(rootPath);
    if (const platform::FsStatus st = fs.listDir(rootPath, &entries); !st.ok()) {
        notRead.append(UnreadFolder{rootPath, st});
    } else {
        QString animation;
        int counter = 0;
        for (const platform::DirEntry& entry : std::as_const(entries)) {
            if (entry.isHidden || entry.isSystem)
                continue; // such entries are not listed at all
            if (isWalkedFolder(entry) && firstVisit(fs, rootPath + entry.name, seen, &id)) {
                found.append(rootPath + entry.name);
                foundIds.append(id);
            }
            if (++counter == kAnimateEvery) {
                counter = 0;
                animation = nextAnimation(animation);
                host.setStatus(1, kPanelPrefix + animation + kPanelSuffix);
            }
        }
    }
    hold.reset();

    // Breadth first: every folder found is read in turn, and what it holds
    // joins the end of the queue.
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString path = platform::withTrailingSeparator(found[i]);
        host.setStatus(2, ShortenPath(platform::visibleName(path), kStatusWidth));
        entries.clear();
        hold = fs.holdFolder(path);
        if (const platform::FsStatus st = fs.listDir(path, &entries); !st.ok()) {
            // Gone since it was found: the walk names it when it gets there.
            // Still there but not read: its folders are unknown, and the
            // walk must say so.
            notRead.append(UnreadFolder{path, st});
        } else {
            for (const platform::DirEntry& entry : std::as_const(entries)) {
                if (!isWalkedFolder(entry) || !firstVisit(fs, path + entry.name, seen, &id))
                    continue;
                found.append(path + entry.name);
                foundIds.append(id);
                host.setStatus(2, ShortenPath(platform::visibleName(path + entry.name), kStatusWidth));
            }
        }
        hold.reset();
        host.processEvents();
    }
    hold.reset();

    QStringList result;
    result.reserve(found.size() + 1);
    result.append(rootPath);
    result.append(found);
    if (ids != nullptr) {
        ids->clear();
        ids->reserve(result.size());
        ids->append(rootId);
        ids->append(foundIds);
    }
    if (unread != nullptr)
        *unread = std::move(notRead);
    host.setStatus(1, QString());
    host.setStatus(2, QString());
    return result;
}

} // namespace tavil::engine
