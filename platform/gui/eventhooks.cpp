/*
 * Installs event filters that catch drag-and-drop events and Return or Enter key presses on a
 * widget and pass them to callbacks. Each of the two public functions makes one hook object
 * parented to the target, so the hook is deleted with it, and installs that hook as the target's
 * filter. Each hook watches its context through a QPointer, and once the context is destroyed it
 * hands every event to the base filter unchanged. A filter that returns true consumes the event,
 * so the target never sees it.
 */
#include "platform/gui/eventhooks.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace tavil::platform {

namespace {

class DropHook final : public QObject {
public:
    // The target becomes the parent and owns the hook.
    DropHook(QWidget* target, QObject* context, std::function<void(const QMimeData*)> onDrop, DropsTaken taken)
        : QObject(target), m_context(context), m_onDrop(std::move(onDrop)), m_taken(taken)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The QPointer turns null when the context is deleted, and from then on the hook does
        // nothing.
        if (!m_context)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Returning false without accepting lets the target's own drag handling decide about a
            // drag that carries no URLs.
            if (m_taken == DropsTaken::FilesOnly && (!drag->mimeData() || !drag->mimeData()->hasUrls()))
                return false;
            // Qt delivers a Drop only to a widget that accepted the DragEnter. Accepting each
            // DragMove as well keeps the drop allowed while the pointer moves.
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            // The callback runs inside the event, with the event's own mime data.
            m_onDrop(drop->mimeData());
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QPointer<QObject> m_context;
    std::function<void(const QMimeData*)> m_onDrop;
    DropsTaken m_taken;
};

class EnterHook final : public QObject {
public:
    EnterHook(QWidget* target, QObject* context, std::function<void()> onEnter)
        : QObject(target), m_context(context), m_onEnter(std::move(onEnter))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only KeyPress is taken. The matching KeyRelease still reaches the target.
        if (m_context && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_onEnter;
};

} // namespace

void onDrop(QWidget* target, QObject* context, std::function<void(const QMimeData*)> onDrop, DropsTaken taken)
{
    // Without this flag the widget gets no drag events at all, and the filter would never see
    // them.
    target->setAcceptDrops(true);
    target->installEventFilter(new DropHook(target, context, std::move(onDrop), taken));
}

void onEnter(QWidget* target, QObject* context, std::function<void()> onEnter)
{
    target->installEventFilter(new EnterHook(target, context, std::move(onEnter)));
}

} // namespace tavil::platform
