#include "platform/errors.h"

#include <cerrno>
#include <cstring>

namespace tavil::platform {

namespace {

// Told alike for error 61 and for the system's "no space" and "quota".
constexpr char16_t kDiskFull[] = u"ディスクの空き容量が不足しています。";

struct ErrnoRow {
    int sysErrno;
    const char16_t* text;
};

// One row per system error number; several numbers may share a text.
const ErrnoRow kErrnoTexts[] = {
    {ENOENT, u"ファイルまたはフォルダが見つかりません。"},
    {ENOTDIR, u"フォルダのあるべき所にファイルがあります。"},
    {EISDIR, u"同じ名前のフォルダがあります。"},
    {EEXIST, u"既に同名のファイルが存在しています。"},
    {ENOTEMPTY, u"フォルダが空ではありません。"},
    {EACCES, u"アクセス権がありません。"},
    {EPERM, u"この操作は許可されていません。"},
    {EROFS, u"読み取り専用のディスクです。"},
    {ETXTBSY, u"ファイルは実行中のため使用中です。"},
    {EBUSY, u"使用中か、マウントされています。"},
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EIO, u"ディスクの読み書きでエラーが発生しました。"},
    {ENAMETOOLONG, u"名前が長すぎます。"},
    {ELOOP, u"リンクが循環しているか、リンクの数が多すぎます。"},
    {ESTALE, u"ネットワーク上のファイルが他で変更され、参照できなくなりました。"},
    {EXDEV, u"別のディスクへは移動できません。"},
    {EMLINK, u"リンクの数が多すぎます。"},
    {EFBIG, u"ファイルが大きすぎます。"},
    // The program's own refusal of a time a FAT or exFAT card can't hold;
    // no call it makes fails so otherwise.
    {EOVERFLOW, u"このファイルシステムに記録できない日時です（1980年から2107年まで）。"},
    {EINVAL, u"この操作はここではできません。"},
    {EOPNOTSUPP, u"このファイルシステムではできない操作です。"},
    {ENODEV, u"デバイスが見つかりません。"},
    {ENXIO, u"デバイスが見つかりません。"},
    {ENOTCONN, u"接続が切れています。"},
    {ETIMEDOUT, u"接続がタイムアウトしました。"},
    {EHOSTUNREACH, u"ネットワークに接続できません。"},
    {ENOMEM, u"メモリが不足しています。"},
    {EMFILE, u"開いているファイルが多すぎます。"},
    {ENFILE, u"開いているファイルが多すぎます。"},
    {EAGAIN, u"一時的に使用できません。もう一度やり直して下さい。"},
    {EINTR, u"処理が中断されました。"},
    {ENOLCK, u"ファイルをロックできません。"},
};

} // namespace

Err errFromErrno(int sysErrno, ErrnoContext context)
{
    switch (sysErrno) {
    case 0:
        return Err::None;
    case ENOENT:
        // A missing source is "file not found"; a missing folder on the way
        // (where a file or folder was to be made) is "path not found".
        return context == ErrnoContext::Source ? Err::NotFound : Err::NoPath;
    case ENOTDIR:
        return Err::NoPath;
    case EEXIST:
    case ENOTEMPTY:
        // Making a folder that is already there has always been an access
        // error, not a name clash.
        return context == ErrnoContext::MakeDir ? Err::Access : Err::Exists;
    case ENOSPC:
    case EDQUOT:
        return Err::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return Err::Denied;
    default:
        // EIO, EBUSY, ENAMETOOLONG, ELOOP, EISDIR, EXDEV and the rest.
        return Err::Access;
    }
}

QString errDescription(int number)
{
    switch (number) {
    case 5:
        return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case 6:
        return QStringLiteral("オーバーフローしました。");
    case 18:
        return QStringLiteral("ユーザーによる割り込みが発生しました。");
    case 13:
        return QStringLiteral("型が一致しません。");
    case 51:
        return QStringLiteral("内部エラーです。");
    case 52:
        return QStringLiteral("ファイル名または番号が不正です。");
    case 53:
        return QStringLiteral("ファイルが見つかりません。");
    case 58:
        return QStringLiteral("既に同名のファイルが存在しています。");
    case 61:
        return QString::fromUtf16(kDiskFull);
    case 62:
        return QStringLiteral("ファイルにこれ以上データがありません。");
    case 68:
        return QStringLiteral("デバイスが準備されていません。");
    case 70:
        return QStringLiteral("書き込みできません。");
    case 75:
        return QStringLiteral("パス名が無効です。");
    case 76:
        return QStringLiteral("パスが見つかりません。");
    case 380:
        return QStringLiteral("プロパティの値が不正です。");
    case 461:
        return QStringLiteral("指定された形式が見つかりません。");
    default:
        return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

QString errnoText(int sysErrno)
{
    for (const ErrnoRow& row : kErrnoTexts) {
        if (row.sysErrno == sysErrno)
            return QString::fromUtf16(row.text);
    }
    const char* name = ::strerrorname_np(sysErrno);
    return QStringLiteral(u"システムのエラーが発生しました（%1）。")
        .arg(name != nullptr ? QString::fromLatin1(name) : QString::number(sysErrno));
}

QString causeText(const FsStatus& status)
{
    return status.sysErrno != 0 ? errnoText(status.sysErrno) : errDescription(status.number());
}

QString refusedNameReason(const FsStatus& status)
{
    if (status.err != Err::BadName || status.sysErrno == 0)
        return {};
    if (status.sysErrno == ENAMETOOLONG)
        return QStringLiteral("名前が長すぎるため、このディスクには付けられません。");
    return QStringLiteral("このディスクでは名前に使えない文字 (\\ : * ? \" < > | など) が含まれています。");
}

} // namespace tavil::platform
