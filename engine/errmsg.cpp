/*
 * Builds and shows the run's error messages. genericErrorText formats a numbered error, and
 * showGenericError shows it in a critical box. The RunContext overload also keeps the text in
 * ctx.strMsg as the run's last message. ErrMsg picks a message from an FsStatus: first the
 * not-a-file and read-denied cases, then disk full, write refusal and access errors, with nothing
 * shown for any other error.
 */
#include "engine/errmsg.h"

#include "engine/runcontext.h"
#include "engine/texts.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "platform/names.h"

#include <cerrno>

namespace tavil::engine {

using platform::Err;

QString genericErrorText(int number, const QString& cause)
{
    // The number is written as signed decimal with a blank in place of a
    // plus sign, hence two blanks before a non-negative number.
    return QStringLiteral(u"ｴﾗｰ番号 ") + (number >= 0 ? QStringLiteral(" ") : QString())
           + QString::number(number) + QStringLiteral(u" でｴﾗｰが発生しました。") + u'\r'
           + (cause.isEmpty() ? platform::errDescription(number) : cause);
}

QString cannotOpenFolderText(const QString& folder, Err err)
{
    // The Err value is passed on as the error number for errDescription. Only Denied gets fixed
    // advice instead.
    return platform::visibleName(folder) + QStringLiteral(u"\r\nを開くことができませんでした。\r\n")
           + (err == Err::Denied ? QStringLiteral(u"フォルダのアクセス権を確認して下さい。")
                                 : platform::errDescription(int(err)));
}

QString showGenericError(platform::Dialogs& dialogs, int number, const QString& detail, const QString& cause)
{
    QString text = genericErrorText(number, cause);
    // The detail is joined with a lone CR, the same separator genericErrorText uses before the
    // description, so it lands on its own line.
    if (!detail.isEmpty())
        text += u'\r' + detail;
    dialogs.msgBox(text, texts::kErrorTitle, platform::MsgStyle::Critical);
    return text;
}

void showGenericError(RunContext& ctx, int number, const QString& detail, const QString& cause)
{
    // Keeping the shown text lets the run report afterwards what the user was last told.
    ctx.strMsg = showGenericError(ctx.dialogs, number, detail, cause);
}

namespace {

// The name of what a message concerns, on the lines before its text.
QString named(const QString& what, const QString& text)
{
    return what.isEmpty() ? text : platform::visibleName(what) + QStringLiteral("\r\n\r\n") + text;
}

QString deniedText(const platform::FsStatus& status)
{
    // Denied is split by errno. Zero (no system error recorded) and EROFS read as write
    // protection, and EACCES or EPERM as a missing permission. Any other errno is told as the
    // system's own text.
    switch (status.sysErrno) {
    case 0:
    case EROFS:
        return QStringLiteral(u"ディスクがライトプロテクトされています。\r\n\r\n"
                              u"ライトプロテクトを解除するか別のディスクを使って下さい。");
    case EACCES:
    case EPERM:
        return QStringLiteral(u"書き込む権限がありません。\r\n\r\n"
                              u"フォルダとファイルのアクセス権を確認して下さい。");
    default:
        return platform::errnoText(status.sysErrno);
    }
}

} // namespace

void ErrMsg(RunContext& ctx, const platform::FsStatus& status, const QString& DirPath, const QString& filePath)
{
    if (status.notAFile) {
        ctx.strMsg = named(filePath, QStringLiteral(u"コピーできるファイルではありません。\r\n"
                                                    u"フォルダ、デバイス、名前付きパイプ、循環したリンクはコピーできません。"));
        ctx.dialogs.msgBox(ctx.strMsg, QStringLiteral(u"ファイルのコピーエラー"), platform::MsgStyle::Critical);
        return;
    }
    // These two cases are tested before the switch: a Denied met while reading a source file would
    // otherwise fall into the write-protection text of the Denied case.
    if (status.err == Err::Denied && status.reading) {
        ctx.strMsg = named(filePath, QStringLiteral(u"ファイルを読み取ることができませんでした。\r\n"
                                                    u"ファイルのアクセス権を確認して下さい。"));
        ctx.dialogs.msgBox(ctx.strMsg, QStringLiteral(u"ファイルの読み取りエラー"), platform::MsgStyle::Critical);
        return;
    }
    // With filePath "/data/a.txt" the message names the file; with filePath empty it names
    // DirPath.
    const QString& what = filePath.isEmpty() ? DirPath : filePath;
    switch (status.err) {
    case Err::Access: {
        // Both the folder being worked on and the output folder count; the output folder is looked
        // at only when one is set.
        const bool network = ctx.fs.isNetworkPath(DirPath)
                             || (!ctx.outFolder.isEmpty() && ctx.fs.isNetworkPath(ctx.outFolder));
        if (network) {
            ctx.strMsg = QStringLiteral(u"ネットワーク アクセスは拒否されました。アクセス権があるかどうか確認して下さい。");
            ctx.dialogs.msgBox(ctx.strMsg, QStringLiteral(u"アクセスエラー"), platform::MsgStyle::Critical);
        } else {
            // The name goes in as the detail line. A nonzero errno replaces the fixed description
            // with the system's reason.
            showGenericError(ctx, status.number(), what.isEmpty() ? QString() : platform::visibleName(what),
                             status.sysErrno != 0 ? platform::errnoText(status.sysErrno) : QString());
        }
        return;
    }
    case Err::Denied:
        ctx.strMsg = named(what, deniedText(status));
        ctx.dialogs.msgBox(ctx.strMsg, QStringLiteral(u"ディスクの書き込みエラー"), platform::MsgStyle::Critical);
        return;
    case Err::DiskFull:
        ctx.strMsg = named(what, platform::errDescription(status.number())
                                     + QStringLiteral(u"\r\n\r\nディスクを交換するか、空き容量を増やして下さい。"));
        ctx.dialogs.msgBox(ctx.strMsg, QStringLiteral(u"空き容量の不足"), platform::MsgStyle::Critical);
        return;
    // Any other error leaves ctx.strMsg as it was and shows no box.
    default:
        return;
    }
}

} // namespace tavil::engine
