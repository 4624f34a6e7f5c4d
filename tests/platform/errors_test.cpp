/*
 * Tests error reporting. errFromErrno turns a system errno into a program error number, and the
 * result depends on what the call was doing. statusFromErrno builds an FsStatus that keeps both
 * that number and the raw errno. errDescription gives a fixed Japanese text for each number,
 * errnoText gives a Japanese text for each errno, and causeText picks between the two.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;
using tavil::platform::causeText;
using tavil::platform::errDescription;
using tavil::platform::errnoText;
using tavil::platform::FsStatus;
using tavil::platform::errFromErrno;
using tavil::platform::ErrnoContext;

namespace {

struct ErrnoCase {
    const char* name;
    int sysErrno;
    ErrnoContext context;
    int number;
};

// One errno can give different numbers by context. ENOENT is 53 for Source but 76 for Folder and
// MakeDir, and EEXIST and ENOTEMPTY are 58 except under MakeDir, where they are 75. An errno of 0
// gives 0.
const ErrnoCase kErrno[] = {
    {"none", 0, ErrnoContext::Source, 0},
    {"missingSource", ENOENT, ErrnoContext::Source, 53},
    {"missingFolder", ENOENT, ErrnoContext::Folder, 76},
    {"missingParentOfNewFolder", ENOENT, ErrnoContext::MakeDir, 76},
    {"notDir", ENOTDIR, ErrnoContext::Source, 76},
    {"notDirFolder", ENOTDIR, ErrnoContext::Folder, 76},
    {"exists", EEXIST, ErrnoContext::Source, 58},
    {"existsFolder", EEXIST, ErrnoContext::Folder, 58},
    {"notEmpty", ENOTEMPTY, ErrnoContext::Source, 58},
    {"existsMakeDir", EEXIST, ErrnoContext::MakeDir, 75},
    {"notEmptyMakeDir", ENOTEMPTY, ErrnoContext::MakeDir, 75},
    {"noSpace", ENOSPC, ErrnoContext::Folder, 61},
    {"quota", EDQUOT, ErrnoContext::Source, 61},
    {"readOnlyFs", EROFS, ErrnoContext::Source, 70},
    {"access", EACCES, ErrnoContext::Source, 70},
    {"perm", EPERM, ErrnoContext::Folder, 70},
    {"textBusy", ETXTBSY, ErrnoContext::Source, 70},
    {"io", EIO, ErrnoContext::Source, 75},
    {"busy", EBUSY, ErrnoContext::Source, 75},
    {"nameTooLong", ENAMETOOLONG, ErrnoContext::Source, 75},
    {"loop", ELOOP, ErrnoContext::Source, 75},
    {"isDir", EISDIR, ErrnoContext::Source, 75},
    {"crossDevice", EXDEV, ErrnoContext::Source, 75},
    {"invalid", EINVAL, ErrnoContext::MakeDir, 75},
};

TEST(Errors, ErrnoMapsToProgramNumbers)
{
    for (const ErrnoCase& c : kErrno) {
        SCOPED_TRACE(c.name);
        // errFromErrno returns an enumeration, so it is cast to compare with the plain numbers.
        EXPECT_EQ(static_cast<int>(errFromErrno(c.sysErrno, c.context)), c.number);
    }
}

TEST(Errors, StatusKeepsErrno)
{
    // ENOSPC gives number 61, and sysErrno still holds ENOSPC itself, so callers can show the
    // system's reason.
    const auto st = tavil::platform::statusFromErrno(ENOSPC);
    EXPECT_EQ(st.number(), 61);
    EXPECT_EQ(st.sysErrno, ENOSPC);
    EXPECT_FALSE(st.ok());
    // A zero errno is a success.
    EXPECT_TRUE(tavil::platform::statusFromErrno(0).ok());
}

// A number without a text of its own, such as 9 or 0, falls back to the same generic text as the
// last two rows.
TEST(Errors, FixedDescriptions)
{
    const struct {
        int number;
        QString text;
    } cases[] = {
        {5, u"プロシージャの呼び出し、または引数が不正です。"_s},
        {6, u"オーバーフローしました。"_s},
        {13, u"型が一致しません。"_s},
        {52, u"ファイル名または番号が不正です。"_s},
        {53, u"ファイルが見つかりません。"_s},
        {58, u"既に同名のファイルが存在しています。"_s},
        {61, u"ディスクの空き容量が不足しています。"_s},
        {62, u"ファイルにこれ以上データがありません。"_s},
        {68, u"デバイスが準備されていません。"_s},
        {70, u"書き込みできません。"_s},
        {75, u"パス名が無効です。"_s},
        {76, u"パスが見つかりません。"_s},
        {380, u"プロパティの値が不正です。"_s},
        {461, u"指定された形式が見つかりません。"_s},
        {9, u"アプリケーション定義またはオブジェクト定義のエラーです。"_s},
        {0, u"アプリケーション定義またはオブジェクト定義のエラーです。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(errDescription(c.number), c.text);
    }
}

TEST(Errors, SystemReasonsAreToldInJapanese)
{
    const struct {
        int sysErrno;
        QString text;
    } cases[] = {
        {EACCES, u"アクセス権がありません。"_s},
        {EPERM, u"この操作は許可されていません。"_s},
        {EROFS, u"読み取り専用のディスクです。"_s},
        {EOVERFLOW, u"このファイルシステムに記録できない日時です（1980年から2107年まで）。"_s},
        {EBUSY, u"使用中か、マウントされています。"_s},
        {ENAMETOOLONG, u"名前が長すぎます。"_s},
        {ESTALE, u"ネットワーク上のファイルが他で変更され、参照できなくなりました。"_s},
        {EIO, u"ディスクの読み書きでエラーが発生しました。"_s},
        // One text for a full disk, whoever tells it.
        {ENOSPC, errDescription(61)},
        {EDQUOT, errDescription(61)},
        // A number without a row of its own: Japanese, and its name.
        {EPROTO, u"システムのエラーが発生しました（EPROTO）。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sysErrno);
        EXPECT_EQ(errnoText(c.sysErrno), c.text);
    }
    // Every number the system has: never its English text, and no Latin
    // letter beyond the symbolic name of a number without a row.
    const QRegularExpression symbolicName(u"（E[A-Z0-9]+）"_s);
    // Every errno from 1 to 133 must have a non-empty text that never contains the C library's
    // strerror text.
    for (int e = 1; e < 134; ++e) {
        SCOPED_TRACE(e);
        const QString text = errnoText(e);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QString::fromLocal8Bit(std::strerror(e))));
        // The text is copied before remove because QString::remove changes the string in place,
        // and the unchanged text is still needed for the failure message. Only the
        // full-width-parenthesised symbolic name may hold Latin letters.
        EXPECT_FALSE(QString(text).remove(symbolicName).contains(QRegularExpression(u"[A-Za-z]"_s))) << text.toStdString();
    }
}

// When sysErrno is nonzero, causeText returns errnoText for it. When it is 0, it returns the
// description of the status's own number, here 75 for Err::Access and 6 for Err::Overflow.
TEST(Errors, CauseIsTheSystemsReasonWhereThereIsOne)
{
    EXPECT_EQ(causeText(FsStatus{tavil::platform::Err::Access, EBUSY}), errnoText(EBUSY));
    EXPECT_EQ(causeText(FsStatus{tavil::platform::Err::Access, 0}), errDescription(75));
    EXPECT_EQ(causeText(FsStatus{tavil::platform::Err::Overflow, 0}), errDescription(6));
}

} // namespace
