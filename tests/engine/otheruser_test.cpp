// An ordinary user's run over files another user owns, in a folder everyone
// may write (mode 777): every attribute and time the system refuses is
// counted, named in the error log with its cause, and the run goes on; what
// can be set is set.

#include "engine/setattribute.h"
#include "engine/settimestamp.h"
#include "platform/dosattrib.h"
#include "tests/common/asuser.h"
#include "tests/common/fsprobe.h"
#include "tests/common/opfixture.h"
#include "tests/common/tzguard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

using namespace tavil;
using namespace Qt::Literals::StringLiterals;
namespace Attr = platform::Attr;
using test::native;
using test::statOf;

namespace {

class OtherUsersFiles : public test::OperationTest {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "switching to another user needs root";
        if (!test::userXattrsIn(dir.path()))
            GTEST_SKIP() << "no user extended attributes here: hidden cannot be stored";
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0777), 0);
        ASSERT_EQ(::chmod(native(logDir.path()).constData(), 0777), 0);
        // Root's files: one the other user may write, one it may only read.
        shared = dir.createFile(u"shared.txt"_s, "S");
        readable = dir.createFile(u"readable.txt"_s, "R");
        ASSERT_EQ(::chmod(native(shared).constData(), 0666), 0);
        ASSERT_EQ(::chmod(native(readable).constData(), 0644), 0);
        ASSERT_TRUE(test::setTimes(shared, {1049000000, 0}, {1049100000, 0}));
        ASSERT_TRUE(test::setTimes(readable, {1049000000, 0}, {1049100000, 0}));
    }

    // The run made by the other user: its error count, or -1.
    int runAsOther(const std::function<bool(engine::RunContext&)>& operation)
    {
        auto ctx = context({u"readable.txt"_s, u"shared.txt"_s});
        if (!openLog(*ctx))
            return -1;
        const std::optional<QByteArray> out = test::runAsOrdinaryUser([&] {
            const bool stopped = operation(*ctx);
            return QByteArray::number(stopped || !dialogs.shown.isEmpty() ? -2 : ctx->errCount);
        });
        bool isNumber = false;
        const int errors = out ? out->toInt(&isNumber) : -1;
        return isNumber ? errors : -1;
    }

    quint32 attrs(const QString& path)
    {
        quint32 a = 0;
        EXPECT_TRUE(fs.readAttributes(path, &a).ok());
        return a;
    }

    test::TzGuard tz{"JST-9"};
    QString shared;
    QString readable;
};

QByteArray entry(const QString& path, const QString& mark, const QStringList& causes)
{
    QString text = path + u"\r\n\t-> "_s + path + mark + u"\r\n"_s;
    for (const QString& cause : causes)
        text += u'\t' + cause + u"\r\n"_s;
    return (text + u"\r\n"_s).toUtf8();
}

// Setting times or the read-only mark of a file needs its owner (EPERM);
// writing its stored attributes, the right to write it (EACCES).
const QString kNotOwner = u"この操作は許可されていません。"_s;
const QString kDenied = u"アクセス権がありません。"_s;

TEST_F(OtherUsersFiles, AttributesThatCantBeSetAreCountedAndLogged)
{
    engine::SetAttributeParams p;
    p.AttributeChange[0] = p.AttributeValue[0] = true; // read-only
    p.AttributeChange[2] = p.AttributeValue[2] = true; // hidden
    const int errors = runAsOther([&](engine::RunContext& ctx) { return engine::SetAttribute(ctx, p); });
    ASSERT_NE(errors, -1) << "the other user's run could not be made";
    EXPECT_EQ(errors, 2);

    // Only what the user may do was done: hidden on the file it may write.
    EXPECT_EQ(statOf(shared).st_mode & 07777, 0666u);
    EXPECT_EQ(statOf(readable).st_mode & 07777, 0644u);
    EXPECT_EQ(attrs(shared), Attr::Archive | Attr::Hidden);
    EXPECT_EQ(attrs(readable), Attr::Archive);
    EXPECT_EQ(QString::fromUtf8(logBytes()), QString::fromUtf8(test::kLogHeader
                              + entry(readable, u"(属性変更)"_s,
                                      {u"読み取り専用： "_s + kDenied, u"隠しファイル： "_s + kDenied})
                              + entry(shared, u"(属性変更)"_s, {u"読み取り専用： "_s + kNotOwner})));
}

TEST_F(OtherUsersFiles, TimesThatCantBeSetAreCountedAndLoggedAndTheRestSet)
{
    engine::SetTimeStampParams p;
    p.SetCreationTime = p.SetWriteTime = true;
    p.NewCreationTime = QDateTime(QDate(2003, 3, 31), QTime(18, 5, 7)); // 09:05:07 UTC
    p.NewWriteTime = QDateTime(QDate(2010, 5, 6), QTime(7, 8, 9));
    const int errors = runAsOther([&](engine::RunContext& ctx) { return engine::SetTimeStamp(ctx, p); });
    ASSERT_NE(errors, -1) << "the other user's run could not be made";
    EXPECT_EQ(errors, 2);

    // The write time needs the owner; the creation time, kept in the stored
    // attributes, only the right to write the file.
    EXPECT_EQ(statOf(shared).st_mtim.tv_sec, 1049100000);
    EXPECT_EQ(statOf(readable).st_mtim.tv_sec, 1049100000);
    platform::FileTimes t;
    ASSERT_TRUE(fs.readTimes(shared, &t).ok());
    EXPECT_EQ(t.creation, p.NewCreationTime);
    EXPECT_EQ(logBytes(), test::kLogHeader
                              + entry(readable, u"(タイムスタンプ変更)"_s,
                                      {u"作成日時： "_s + kDenied, u"更新日時： "_s + kNotOwner})
                              + entry(shared, u"(タイムスタンプ変更)"_s, {u"更新日時： "_s + kNotOwner}));
}

} // namespace
