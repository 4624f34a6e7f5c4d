#pragma once

#include <functional>

class QMimeData;
class QObject;
class QWidget;

namespace tavil::platform {

// Which drags a drop target takes; the others go on to the target itself.
enum class DropsTaken { Anything, FilesOnly };

// Each hook is one object parented to its target. Once context is gone the
// hook stands aside, and the target gets its events as if it had none.

// Makes target a drop target that takes the drags and hands each drop's data
// to onDrop, before the target itself sees them. Taking anything lets a
// drop without a file still be answered.
void onDrop(QWidget* target, QObject* context, std::function<void(const QMimeData*)> onDrop,
            DropsTaken taken = DropsTaken::Anything);

// Return or Enter in target calls onEnter, before the target sees the key.
void onEnter(QWidget* target, QObject* context, std::function<void()> onEnter);

} // namespace tavil::platform
