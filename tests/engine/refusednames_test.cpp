// A new name that the disk itself refuses (a character a card can't hold, a
// name too long) is told by name and reason, and the file keeps its own.

#include "engine/addnum.h"
#include "engine/fnameedit.h"
#include "engine/settimestamp.h"
#include "tests/common/opfixture.h"
#include "tests/common/scopedmount.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace tavil::test {
namespace {

// Every refused-name message is this text, then the folder, "/", the new name, "\r" and the
// reason.
const QString kBadName = QStringLiteral(u"ｴﾗｰ番号  52 でｴﾗｰが発生しました。\rファイル名または番号が不正です。\r");
const QString kCharacters = QStringLiteral(u"このディスクでは名前に使えない文字 (\\ : * ? \" < > | など) が含まれています。");
const QString kTooLong = QStringLiteral(u"名前が長すぎるため、このディスクには付けられません。");

// A card pass runs every case on a mounted exFAT image. The disk pass runs only the cases whose
// name the test's own disk refuses too.
struct Case {
    const char* name;
    bool onDiskToo; // the test's own disk refuses it as well (a long name)
    // Runs the operation on a-b.txt in ctx.SourceFolder.
    std::function<void(engine::RunContext& ctx)> run;
    QString newName; // the name the message shows; "" = only the reason is checked
    QString reason;
};

// Replace mode swaps the "-" in "a-b.txt" for the given text: ":" gives "a:b.txt".
engine::FNameEditParams replaceDash(const QString& with)
{
    engine::FNameEditParams p;
    p.EditMode = engine::FNameEditParams::Mode::Replace;
    p.EditText = QStringLiteral("-");
    p.ReplaceText = with;
    return p;
}

// "a" + 260 "x" + "b.txt" is 266 characters, past the 255-character name limit of exFAT and of
// common Linux file systems.
const QString kLong = QString(260, u'x');

TEST(RefusedNameTest, MessageNamesTheFileAndWhy)
{
    const Case cases[] = {
        {"colon", false, [](engine::RunContext& ctx) { engine::FNameEdit(ctx, replaceDash(QStringLiteral(":"))); },
         QStringLiteral("a:b.txt"), kCharacters},
        {"question", false, [](engine::RunContext& ctx) { engine::FNameEdit(ctx, replaceDash(QStringLiteral("?"))); },
         QStringLiteral("a?b.txt"), kCharacters},
        {"longEdit", true, [](engine::RunContext& ctx) { engine::FNameEdit(ctx, replaceDash(kLong)); },
         u'a' + kLong + QStringLiteral("b.txt"), kTooLong},
        {"numbering", false,
         [](engine::RunContext& ctx) {
             engine::AddNumParams p;
             // As the expected name shows, the number is placed after the base, behind the prefix:
             // "a-b" + "*" + "0" + ".txt".
             p.NumPrefix = QStringLiteral("*");
             engine::AddNum(ctx, p);
         },
         QStringLiteral("a-b*0.txt"), kCharacters},
        {"longNumbering", true,
         [](engine::RunContext& ctx) {
             engine::AddNumParams p;
             p.NumPrefix = kLong;
             engine::AddNum(ctx, p);
         },
         QStringLiteral("a-b") + kLong + QStringLiteral("0.txt"), kTooLong},
        {"timeStampName", false,
         [](engine::RunContext& ctx) {
             // The hour and minute are joined by ":". The name depends on the file's time, so the
             // case gives no name and only the reason is checked.
             engine::SetTimeStampParams p;
             p.TimeToName = true;
             p.TimeSource = false;
             p.UseHour = p.UseMinute = true;
             p.TimeSeparator = QStringLiteral(":");
             engine::SetTimeStamp(ctx, p);
         },
         QString(), kCharacters},
    };
    for (const bool card : {false, true}) {
        for (const Case& c : cases) {
            if (!card && !c.onDiskToo)
                continue;
            SCOPED_TRACE(std::string(c.name) + (card ? " on an exFAT card" : " on the disk"));
            RunBench b;
            const QString folder = b.dir.createDir(QStringLiteral("card"));
            std::unique_ptr<ScopedCard> mount;
            if (card) {
                // The image lives in logDir and is mounted over the folder. If the mount fails,
                // only this case is reported as skipped and the loop goes on, where GTEST_SKIP
                // would end the whole test.
                mount = std::make_unique<ScopedCard>(ScopedCard::Type::Exfat, b.logDir.file(QStringLiteral("card.img")),
                                                         folder);
                if (!mount->mounted()) {
                    std::cout << "[  SKIPPED ] " << c.name << ": " << mount->problem().toStdString() << '\n';
                    continue;
                }
            }
            QFile f(folder + QStringLiteral("/a-b.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("listed");
            f.close();
            // The operations take the folder with its closing "/".
            b.ctx.SourceFolder = folder + u'/';
            b.ctx.objList = QStringList{QStringLiteral("a-b.txt")};

            c.run(b.ctx);

            ASSERT_EQ(b.dialogs.shown.size(), 1);
            const QString text = b.dialogs.shown[0].text;
            if (!c.newName.isEmpty())
                EXPECT_EQ(text, kBadName + folder + u'/' + c.newName + u'\r' + c.reason);
            else
                EXPECT_TRUE(text.startsWith(kBadName + folder + u'/') && text.endsWith(u'\r' + c.reason))
                    << text.toStdString();
            // The file keeps its name, and no half-renamed file is left beside it.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("a-b.txt")});
        }
    }
}

} // namespace
} // namespace tavil::test
