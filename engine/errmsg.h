#pragma once

#include "platform/errors.h"

#include <QString>

namespace tavil::platform {
class Dialogs;
}

namespace tavil::engine {

struct RunContext;

// "ｴﾗｰ番号  5 でｴﾗｰが発生しました。" CR description; a cause, when given,
// is told in the description's place.
QString genericErrorText(int number, const QString& cause = QString());
// The generic error box (16, "ｴﾗｰ") wherever it is shown: a detail, such as
// the name that could not be used, goes on a line of its own after the
// description. Returns the text shown.
QString showGenericError(platform::Dialogs& dialogs, int number, const QString& detail = QString(),
                         const QString& cause = QString());
// The same inside a run, kept as the run's last message.
void showGenericError(RunContext& ctx, int number, const QString& detail = QString(),
                      const QString& cause = QString());

// A folder that is there but can't be opened: its name and why (a refusal
// to read it, or the failure's description), one per line.
QString cannotOpenFolderText(const QString& folder, platform::Err err);

// The messages for disk full (61), write protection (70) and access errors
// (75, with its network variant); nothing for other numbers. Each names
// what it concerns: filePath, else DirPath. Error 70 says "write-protected"
// only where that is true (a read-only file system); a permission denied
// says so, and any other cause is told as the system gave it. A 75 tells
// the system's reason in place of its fixed description. A 70 met in
// reading a file (a copy's source) is not a write-protected disk: that
// message names the file that can't be read. An entry that is no file to
// copy (a folder, a FIFO, a device, a link loop) is named and said to be so.
void ErrMsg(RunContext& ctx, const platform::FsStatus& status, const QString& DirPath,
            const QString& filePath = QString());

} // namespace tavil::engine
