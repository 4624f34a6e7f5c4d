/*
 * Tests the extension-changing operation at two levels: the naming rule changeKakuNewName, checked
 * against a table of old names, modes and typed extensions, and the whole ChangeKaku run over a
 * real folder through the operation fixture. The run tests set params and the name list, call
 * ChangeKaku, then check the folder's contents, the boxes shown with text, title and style, the
 * host's counters, the error count and the log bytes. In these tests ChangeKaku returns true when
 * the run was stopped and false when it went through its list.
 */
#include "engine/changekaku.h"

#include "tests/common/opfixture.h"

#include <gtest/gtest.h>

using namespace tavil;
using engine::ChangeKakuParams;
using Mode = ChangeKakuParams::Mode;
using platform::MsgButton;

namespace {

TEST(ChangeKakuRule, NewNameByMode)
{
    // One row of the rule table: the old name, the mode, the typed extension and the expected
    // result.
    struct Case {
        const char* old;
        Mode mode;
        const char* ext;
        const char* expect; // nullptr: left alone
    };
    // Change replaces only the part after the last dot and drops one leading dot from the typed
    // extension, so "x.tar.gz" with "bak" gives "x.tar.bak" and "..txt" gives "a..txt". Delete
    // drops the last extension and ignores the typed one. Join removes the last dot, so "a."
    // becomes "a". An empty extension under Change gives no name.
    const Case cases[] = {
        {"a.txt", Mode::Change, "bak", "a.bak"},
        {"a.txt", Mode::Change, ".bak", "a.bak"},
        {"a", Mode::Change, "bak", "a.bak"},
        {"x.tar.gz", Mode::Change, "bak", "x.tar.bak"},
        {"a.doc", Mode::Change, "txt", "a.txt"},
        {"a.doc", Mode::Change, "..txt", "a..txt"},
        {"a.txt", Mode::Change, "", nullptr},
        {"a.txt", Mode::Delete, "ignored", "a"},
        {"a", Mode::Delete, "", "a"},
        {"x.tar.gz", Mode::Delete, "", "x.tar"},
        {"a.txt", Mode::Join, "", "atxt"},
        {"a", Mode::Join, "", "a"},
        {"x.tar.gz", Mode::Join, "", "x.targz"},
        {"a.", Mode::Join, "", "a"},
        // A dot file has no base name to keep.
        {".profile", Mode::Delete, "", nullptr},
        {".profile", Mode::Join, "", nullptr},
        {".profile", Mode::Change, "bak", ".bak"},
    };
    for (const Case& c : cases) {
        // The trace names the row, with the mode as its integer, so a failing case can be told
        // apart.
        SCOPED_TRACE(std::string(c.old) + " mode " + std::to_string(static_cast<int>(c.mode)) + " " + c.ext);
        ChangeKakuParams p;
        p.ExtensionMode = c.mode;
        p.NewExtension = QString::fromUtf8(c.ext);
        const std::optional<QString> got = engine::changeKakuNewName(p, QString::fromUtf8(c.old));
        if (c.expect == nullptr) {
            EXPECT_FALSE(got.has_value()) << got.value_or(QString()).toStdString();
        } else {
            // value_or puts a visible marker in the failure message when the rule returned no
            // name, instead of an empty string.
            EXPECT_EQ(got.value_or(QStringLiteral("(left alone)")), QString::fromUtf8(c.expect));
        }
    }
}

// Fixture for full runs: each test sets params first, and run() hands the list to the context
// before calling ChangeKaku.
class ChangeKakuRun : public test::OperationTest {
protected:
    bool run(const QStringList& list)
    {
        ctx.objList = list;
        return engine::ChangeKaku(ctx, params);
    }

    ChangeKakuParams params;
};

TEST_F(ChangeKakuRun, EmptyNewExtensionIsRefused)
{
    // With NewExtension left empty in the default mode the run is refused before anything is
    // touched: one box, focus on the extension field, no message pumps.
    make({"a.doc"});
    EXPECT_TRUE(run({"a.doc"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("「拡張子」が入力されていません。"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("拡張子の変更"));
    EXPECT_EQ(dialogs.shown[0].style, 48);
    EXPECT_EQ(host.focused, std::vector<engine::Field>{engine::Field::NewExtension});
    EXPECT_EQ(dir.list(), QStringList{"a.doc"});
    EXPECT_EQ(host.pumps, 0);
}

TEST_F(ChangeKakuRun, ChangeRenamesEveryFile)
{
    make({"a.doc", "readme", "x.tar.gz"});
    params.NewExtension = "txt";
    // make writes each file's name as its content, so "readme.txt" reading back "readme" shows the
    // file was moved rather than made anew.
    EXPECT_FALSE(run({"a.doc", "readme", "x.tar.gz"}));
    EXPECT_EQ(dir.list(), (QStringList{"a.txt", "readme.txt", "x.tar.txt"}));
    EXPECT_EQ(dir.read("readme.txt"), "readme");
    EXPECT_EQ(host.status1, QStringLiteral("変更中..."));
    EXPECT_EQ(host.workListCleared, 1);
    EXPECT_EQ(host.fileListRefreshed, 1);
}

// Delete on names without an extension and on a dot file: nothing changes,
// nothing is counted, and no rename aims at the folder itself.
TEST_F(ChangeKakuRun, DeleteLeavesNamesWithoutBaseOrExtensionAlone)
{
    make({".profile", "readme", "x.tar.gz"});
    params.ExtensionMode = Mode::Delete;
    EXPECT_FALSE(run({".profile", "readme", "x.tar.gz"}));
    EXPECT_EQ(dir.list(), (QStringList{".profile", "readme", "x.tar"}));
    EXPECT_EQ(dir.read(".profile"), ".profile");
    EXPECT_EQ(ctx.errCount, 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// a.doc → a.txt is taken: the question names the folder and the new name on
// its first line and the source on its third; Cancel stops with both files
// intact and the entry already logged and counted.
TEST_F(ChangeKakuRun, ClashAnsweredCancelStops)
{
    make({"a.doc", "a.txt", "b.doc"});
    ASSERT_TRUE(openLog());
    // The leading dot is dropped, so a.doc aims at the existing a.txt; the single Cancel answer
    // stops the run before b.doc is reached.
    params.NewExtension = ".txt";
    dialogs.answers = {MsgButton::Cancel};
    EXPECT_TRUE(run({"a.doc", "b.doc"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, dir.folder() + "a.txt\rと同じ名前のファイルが存在するため\r" + dir.folder()
                                         + "a.doc\rの名前を変更することが出来ませんでした。");
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("同名ファイルの存在"));
    EXPECT_EQ(dialogs.shown[0].style, 49);
    EXPECT_EQ(dir.list(), (QStringList{"a.doc", "a.txt", "b.doc"}));
    EXPECT_EQ(dir.read("a.txt"), "a.txt");
    EXPECT_EQ(ctx.errCount, 1); // as many as the log lists
    EXPECT_EQ(logBytes(), (QStringLiteral("次の変更中にｴﾗｰが発生しました。\r\n\r\n") + dir.folder()
                            + "a.doc\r\n\t-> " + dir.folder() + "a.txt\r\n\r\n")
                               .toUtf8());
}

TEST_F(ChangeKakuRun, JoinWithSkipOptionGoesOnPastAClash)
{
    make({"a.txt", "atxt", "b.txt"});
    params.ExtensionMode = Mode::Join;
    // fileDouble2 counts the clash and goes on without stopping, so a.txt stays, b.txt becomes
    // btxt and errCount ends at one.
    ctx.opts.fileDouble2 = true;
    EXPECT_FALSE(run({"a.txt", "b.txt"}));
    EXPECT_EQ(dir.list(), (QStringList{"a.txt", "atxt", "btxt"}));
    EXPECT_EQ(dir.read("atxt"), "atxt");
    EXPECT_EQ(ctx.errCount, 1);
}

TEST_F(ChangeKakuRun, ExtensionWithSlashStopsBeforeTheFileIsMoved)
{
    dir.createDir("sub");
    make({"a.doc"});
    // An extension holding a path separator ends the run with an error box before any rename, and
    // nothing leaves the folder or lands in "sub".
    params.NewExtension = "x/../../evil";
    EXPECT_TRUE(run({"a.doc"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ｴﾗｰ"));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("ｴﾗｰ番号  52 ")));
    EXPECT_EQ(dir.list(), (QStringList{"a.doc", "sub"}));
}

} // namespace
