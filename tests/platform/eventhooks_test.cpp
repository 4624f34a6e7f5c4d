/*
 * Tests the onDrop and onEnter hooks. onDrop makes a widget accept drops, takes drags either of
 * any data or, with DropsTaken::FilesOnly, only of files, and passes the dropped data to a
 * callback. onEnter takes Return and Enter before a line edit sees them and calls its callback,
 * while other keys go on to the box. Once the context object is destroyed, neither hook does
 * anything.
 */
#include "platform/gui/eventhooks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <memory>

using tavil::platform::DropsTaken;

namespace {

// A drag of data onto target and, where it is taken, the drop, as the window
// system delivers them: the drop goes to the widget that took the drag.
// True when the target (or a hook on it) took the drag.
bool dragAndDrop(QWidget& target, const QMimeData& data)
{
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // QEvent starts out accepted, so ignore() is needed for isAccepted to report whether a handler
    // took the drag.
    enter.ignore();
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even when the drag was refused, so the callbacks must themselves be checked
    // for not firing in that case.
    QCoreApplication::sendEvent(&target, &drop);
    return enter.isAccepted();
}

std::unique_ptr<QMimeData> withFile()
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    return data;
}

std::unique_ptr<QMimeData> textOnly()
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("a.txt"));
    return data;
}

} // namespace

TEST(EventHooks, DropsTakenAsAskedAndHandedOn)
{
    QObject context;
    QWidget anything;
    QWidget filesOnly;
    QStringList got;
    // The factory makes a callback tagged with the widget's label. It records the first URL as a
    // local path, or the plain text when there is no URL.
    const auto record = [&got](const char* who) {
        return [&got, who](const QMimeData* data) {
            const QString what = data->hasUrls() ? data->urls().value(0).toLocalFile() : data->text();
            got << QString::fromLatin1(who) + u':' + what;
        };
    };
    tavil::platform::onDrop(&anything, &context, record("anything"));
    tavil::platform::onDrop(&filesOnly, &context, record("files"), DropsTaken::FilesOnly);
    // Registering a drop hook turns on acceptDrops, whatever the DropsTaken mode.
    EXPECT_TRUE(anything.acceptDrops());
    EXPECT_TRUE(filesOnly.acceptDrops());

    const auto file = withFile();
    const auto text = textOnly();
    EXPECT_TRUE(dragAndDrop(anything, *text)) << "a drop without a file is still answered";
    EXPECT_FALSE(dragAndDrop(filesOnly, *text)) << "no file: the drag goes on to the widget, which refuses it";
    EXPECT_TRUE(dragAndDrop(filesOnly, *file));
    // There are only two entries: the text drop on filesOnly was refused, so its callback never
    // ran.
    EXPECT_EQ(got, (QStringList{QStringLiteral("anything:a.txt"), QStringLiteral("files:/tmp/a.txt")}));
}

TEST(EventHooks, EnterCallsAndOtherKeysReachTheBox)
{
    QObject context;
    QLineEdit box;
    int entered = 0;
    int reachedBox = 0;
    tavil::platform::onEnter(&box, &context, [&entered] { ++entered; });
    QObject::connect(&box, &QLineEdit::returnPressed, &box, [&reachedBox] { ++reachedBox; });

    // Return and Enter each call the callback once, which makes 2.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(&box, &press);
    }
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&box, &letter);
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(reachedBox, 0) << "Enter is taken before the box sees it";
    // The letter key was passed on, so the box holds "a". Neither Enter key inserted anything.
    EXPECT_EQ(box.text(), QStringLiteral("a"));
}

TEST(EventHooks, AHookWhoseContextIsGoneStandsAside)
{
    auto context = std::make_unique<QObject>();
    QWidget target;
    QLineEdit box;
    int calls = 0;
    tavil::platform::onDrop(&target, context.get(), [&calls](const QMimeData*) { ++calls; });
    tavil::platform::onEnter(&box, context.get(), [&calls] { ++calls; });
    int reachedBox = 0;
    QObject::connect(&box, &QLineEdit::returnPressed, &box, [&reachedBox] { ++reachedBox; });
    // The context is deleted before any event, which leaves both hooks registered but with no
    // context.
    context.reset();

    EXPECT_FALSE(dragAndDrop(target, *withFile())) << "the plain widget refuses drags";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(&box, &press);
    EXPECT_EQ(calls, 0);
    // With the hook inert, Return reaches the line edit and fires returnPressed once.
    EXPECT_EQ(reachedBox, 1);
}
