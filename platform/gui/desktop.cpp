#include "platform/gui/desktop.h"

#include "platform/gui/qtdialogs.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QScrollBar>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace tavil::platform {

namespace {

// The folder picker's list writes the dates of its files in the session's
// locale (often C: "11 Dec 2026 03:16:20") whatever the program's; this
// writes them in the program's locale, as every other text Qt draws.
class LocaleDates final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        constexpr int kDateColumn = 3; // name, size, kind, date
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QDateTime time = files->lastModified(mapToSource(index));
                return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString();
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The width a text needs in an item of view: an item keeps a margin on
// either side, as the style draws it, and a little is spared, so that the
// text is never cut to "…".
int itemWidth(const QAbstractItemView* view, const QString& text)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->fontMetrics().horizontalAdvance(text) + 2 * margin + 4;
}

// The picker's columns and its side bar made as wide as their texts need in
// the list's font, where the widths the picker gives them would cut them:
// the date of the longest form (two-digit month, day and hour) to
// "2026/1… 15:06", and, in a font larger than the picker expects, the kind
// "フォルダ" and the side bar's places. The name column gives up room down to
// a third of the list; beyond that the picker grows. Anything already wide
// enough (the user's own widths, kept from one opening to the next) stays
// as it is. Done once the picker is laid out, as it is first shown.
void fitColumns(QFileDialog& picker)
{
    auto* view = picker.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = picker.findChild<QFileSystemModel*>();
    auto* places = picker.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = picker.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!view || !files)
        return;
    constexpr int kNameColumn = 0;
    constexpr int kKindColumn = 2;
    constexpr int kDateColumn = 3;
    const QString kind = files->iconProvider() ? files->iconProvider()->type(QFileInfo(picker.directory().path()))
                                               : QString();
    const QString longestDate =
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    QHeaderView* header = view->header();
    for (const auto& [column, text] : {std::pair{kKindColumn, kind}, std::pair{kDateColumn, longestDate}}) {
        const int needed = itemWidth(view, text);
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
    int grow = 0;
    // The folders are read after the picker shows: room is kept for the
    // scroll bar a long list will need.
    const int shown = view->viewport()->width()
                      - (view->verticalScrollBar()->isVisible()
                             ? 0
                             : view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view));
    if (const int over = header->length() - shown; over > 0) {
        const int name = header->sectionSize(kNameColumn);
        const int yielded = std::clamp(name - shown / 3, 0, over);
        header->resizeSection(kNameColumn, name - yielded);
        grow += over - yielded;
    }

    if (places && splitter && splitter->count() == 2 && places->model()) {
        int needed = 0;
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            const QString text = places->model()->index(row, 0).data().toString();
            needed = std::max(needed, itemWidth(places, text) + places->iconSize().width() + 2 * places->frameWidth());
        }
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2 && sizes[0] < needed) {
            // The list's side gets what the list still lacks.
            splitter->setSizes({needed, sizes[1] + grow});
            grow += needed - sizes[0];
        }
    }
    if (grow > 0)
        picker.resize(picker.width() + grow, picker.height());
}

// Calls fitColumns when the picker has first been shown.
class FitOnShow final : public QObject {
public:
    explicit FitOnShow(QFileDialog* picker) : QObject(picker), m_picker(picker) { picker->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_picker && event->type() == QEvent::Show) {
            m_picker->removeEventFilter(this);
            // After the show, once the picker's own sizing is done.
            QTimer::singleShot(0, m_picker, [picker = m_picker] { fitColumns(*picker); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QFileDialog* m_picker;
};

} // namespace

void QtDesktop::beep()
{
    platform::beep();
}

bool QtDesktop::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString QtDesktop::pickFolder(QWidget* owner, const QString& title, const QString& startFolder)
{
    QFileDialog picker(owner, title, startFolder);
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    picker.setProxyModel(new LocaleDates(&picker));
    new FitOnShow(&picker);
    if (picker.exec() != QDialog::Accepted)
        return QString();
    return picker.selectedFiles().value(0);
}

} // namespace tavil::platform
