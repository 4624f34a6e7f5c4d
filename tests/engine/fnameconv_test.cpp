/*
 * Tests file name conversion. The pure rule fnameConvNewName is checked on names split into base
 * and extension. FNameConv is then run on a real temporary folder through the OperationTest
 * fixture, checking renames, clash and error dialogs, the error count and whether the host's work
 * list is cleared. Steps mirrors the four steps of the tab, with -1 meaning off, and paramsFor
 * turns it into FNameConvParams, so each case states only the steps it uses.
 */
#include "engine/fnameconv.h"

#include "tests/common/opfixture.h"

#include <gtest/gtest.h>

using namespace tavil;
using engine::FNameConvParams;
using platform::MsgButton;
using test::entries;
using test::q;

namespace {

// Which steps a case switches on, as the tab would set them.
struct Steps {
    // In the cases below, 0 makes the first letter upper and the rest lower, 1 makes all upper,
    // and 2 makes all lower.
    int nameCase = -1;  // -1: step 1 off
    // In the cases below, 0 makes the extension upper and 1 makes it lower.
    int extCase = -1;   // -1: step 2 off
    int width = -1;     // -1: step 3 off; 0 half, 1 full
    // kana and alnum choose which characters step 3 touches; by default both are converted.
    bool kana = true;
    bool alnum = true;
    // In the cases below, 0 converts to hiragana and 1 to katakana.
    int kanaTarget = -1; // -1: step 4 off
};

// Each -1 clears the matching Convert flag, while std::max keeps the value field at 0, so no value
// is ever negative. For example, {-1, 0} gives ConvertName false, NameCase 0, ConvertExtension
// true and ExtensionCase 0.
FNameConvParams paramsFor(const Steps& s)
{
    FNameConvParams p;
    p.ConvertName = s.nameCase >= 0;
    p.NameCase = std::max(s.nameCase, 0);
    p.ConvertExtension = s.extCase >= 0;
    p.ExtensionCase = std::max(s.extCase, 0);
    p.ConvertWidth = s.width >= 0;
    p.WidthTarget = std::max(s.width, 0);
    p.WidthKana = s.kana;
    p.WidthAlnum = s.alnum;
    p.ConvertKana = s.kanaTarget >= 0;
    p.KanaTarget = std::max(s.kanaTarget, 0);
    return p;
}

TEST(FNameConvRule, StepsOnBaseAndExtension)
{
    struct Case {
        const char* name;
        const char* old;
        Steps steps;
        const char* base;
        const char* ext;
    };
    // Braces fill Steps in field order, so {-1, -1, 1, true, false} means step 3 widening kana
    // only. A name splits at its last dot, so "x.tar.gz" has the base "x.tar".
    const Case cases[] = {
        {"firstUpperAndLowerExt", "abc.TXT", {0, 1}, "Abc", "txt"},
        {"firstUpperRestLower", "aBC DEF", {0}, "Abc def", ""},
        {"oneCharacterBase", "a.txt", {0}, "A", "txt"},
        {"allUpperKeepsSharpS", "straße.txt", {1}, "STRAßE", "txt"},
        {"allLowerFullWidthLatin", "ＡＢＣ.TXT", {2}, "ａｂｃ", "TXT"},
        {"extensionUpperOnly", "x.tar.gz", {-1, 0}, "x.tar", "GZ"},
        // A dot file has no base name: it stays empty and only the
        // extension is converted.
        {"dotFileFirstUpper", ".profile", {0}, "", "profile"},
        {"dotFileExtUpper", ".profile", {0, 0}, "", "PROFILE"},
        {"allOff", "README", {}, "README", ""},

        // Kana only.
        {"kanaToFullJoinsMarks", "ｶﾞｲﾄﾞ.txt", {-1, -1, 1, true, false}, "ガイド", "txt"},
        // ｰ is in the widened range; the marks and ｡ are not, and a mark
        // after a letter without a voiced form stays.
        {"kanaToFullLeavesMarksAndPunctuation", "ｶﾞｰｲﾞ｡", {-1, -1, 1, true, false}, "ガーイﾞ｡", ""},
        {"kanaToFullLeavesAlnum", "ab ｱ", {-1, -1, 1, true, false}, "ab ア", ""},
        {"kanaToHalfLeavesFullAlnum", "ガイド ＡＢ", {-1, -1, 0, true, false}, "ｶﾞｲﾄﾞ ＡＢ", ""},
        {"kanaToHalfLeavesLongMarkAndDot", "パー・ヴ", {-1, -1, 0, true, false}, "ﾊﾟー・ｳﾞ", ""},

        // Letters and digits only.
        {"alnumToFull", "file_01", {-1, -1, 1, false, true}, "ｆｉｌｅ＿０１", ""},
        {"alnumToFullLeavesHyphenAndBlank", "a-b c", {-1, -1, 1, false, true}, "ａ-ｂ ｃ", ""},
        {"alnumToHalfOnlyLettersAndDigits", "ＡＢ＿０９ｚ　ア", {-1, -1, 0, false, true}, "AB＿09z　ア", ""},

        // Both.
        {"bothToHalf", "ガイド　ＡＢ！", {-1, -1, 0}, "ｶﾞｲﾄﾞ AB!", ""},
        {"bothToFull", "ｶﾞｲﾄﾞ AB!", {-1, -1, 1}, "ガイド　ＡＢ！", ""},
        {"neitherKanaNorAlnum", "ｶﾞｲﾄﾞ ＡＢ", {-1, -1, 0, false, false}, "ｶﾞｲﾄﾞ ＡＢ", ""},
        // The extension is never widened.
        {"extensionNotWidened", "ＡＢ.ＴＸＴ", {-1, -1, 0}, "AB", "ＴＸＴ"},

        // Kana.
        {"toHiraganaBaseOnly", "カタカナ.TXT", {-1, -1, -1, true, true, 0}, "かたかな", "TXT"},
        {"toKatakana", "ひらがな", {-1, -1, -1, true, true, 1}, "ヒラガナ", ""},

        // The steps run 1, 2, 3, 4 whatever is switched on.
        {"upperThenWiden", "abc", {1, -1, 1, false, true}, "ＡＢＣ", ""},
        {"widenThenHiragana", "ｶﾞｲﾄﾞ", {-1, -1, 1, true, true, 0}, "がいど", ""},
        {"firstUpperThenHalf", "ａｂｃ", {0, -1, 0}, "Abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name without a dot has an empty extension, as "README" shows.
        const engine::ConvertedName got = engine::fnameConvNewName(q(c.old), paramsFor(c.steps));
        EXPECT_EQ(got.base, q(c.base));
        EXPECT_EQ(got.ext, q(c.ext));
    }
}

// run puts the file list into the context and calls FNameConv. In these tests it returns true when
// the run was stopped and false when it went to its end, even if errors were counted along the
// way.
class FNameConvRun : public test::OperationTest {
protected:
    bool run(const QStringList& list, const Steps& steps)
    {
        ctx.objList = list;
        return engine::FNameConv(ctx, paramsFor(steps));
    }
};

TEST_F(FNameConvRun, RenamesEveryFileAndKeepsItsBytes)
{
    // Each file holds its own old name, so reading a renamed file proves its bytes followed it.
    const QStringList names = {q("abc.TXT"), q("MIXED.Doc"), q("README"), q(".profile")};
    for (const QString& n : names)
        dir.createFile(n, n.toUtf8());

    // A dot file must not stop the run: it keeps its name and the files
    // after it are still converted.
    EXPECT_FALSE(run(names, {0, 1}));

    EXPECT_EQ(entries(dir), (QStringList{q(".profile"), q("Abc.txt"), q("Mixed.doc"), q("Readme")}));
    EXPECT_EQ(dir.read(q("Abc.txt")), QByteArray("abc.TXT"));
    EXPECT_EQ(dir.read(q("Mixed.doc")), QByteArray("MIXED.Doc"));
    EXPECT_EQ(dir.read(q("Readme")), QByteArray("README"));
    EXPECT_EQ(dir.read(q(".profile")), QByteArray(".profile"));
    // The run ended normally, so it shows no dialog, counts no error and clears the work list
    // once.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(ctx.errCount, 0);
    EXPECT_EQ(host.workListCleared, 1);
}

TEST_F(FNameConvRun, CaseOnlyRenameOntoAnotherFileIsAClash)
{
    // Two distinct files whose names differ only in case.
    dir.createFile(q("a.TXT"), "lower");
    dir.createFile(q("A.TXT"), "upper");
    // Ok lets the run go on after the clash, so run returns false.
    dialogs.answers = {MsgButton::Ok};

    // A.TXT is already upper case and is left alone; a.TXT would take its name.
    EXPECT_FALSE(run({q("a.TXT"), q("A.TXT")}, {1}));

    EXPECT_EQ(entries(dir), (QStringList{q("A.TXT"), q("a.TXT")}));
    EXPECT_EQ(dir.read(q("a.TXT")), QByteArray("lower"));
    EXPECT_EQ(dir.read(q("A.TXT")), QByteArray("upper"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The message names the existing target first and the file that could not be renamed second,
    // with CRs between.
    EXPECT_EQ(dialogs.shown[0].text, dir.folder() + q("A.TXT\rと同じ名前のファイルが存在するため\r") + dir.folder()
                                         + q("a.TXT\rの名前を変更することが出来ませんでした。"));
    EXPECT_EQ(dialogs.shown[0].title, q("同名ファイルの存在"));
    EXPECT_EQ(dialogs.shown[0].style, 49);
    // The clash counts as one error even though the run continued.
    EXPECT_EQ(ctx.errCount, 1);
}

TEST_F(FNameConvRun, ClashWithCancelStopsAndNamesFileWithoutLoneDot)
{
    dir.createFile(q("abc"), "old");
    dir.createFile(q("ABC"), "other");
    dir.createFile(q("zzz"), "z");
    // Cancel stops the run, so zzz is never renamed and run returns true.
    dialogs.answers = {MsgButton::Cancel};

    EXPECT_TRUE(run({q("abc"), q("zzz")}, {1}));

    EXPECT_EQ(entries(dir), (QStringList{q("ABC"), q("abc"), q("zzz")}));
    EXPECT_EQ(dir.read(q("ABC")), QByteArray("other"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The target has no extension, and the message names it as "ABC", not "ABC.".
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(dir.folder() + q("ABC\r"))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(ctx.errCount, 1);
    // A stopped run leaves the work list as it is.
    EXPECT_EQ(host.workListCleared, 0);
}

TEST_F(FNameConvRun, NameNarrowedToSlashStopsBeforeTheFileIsTouched)
{
    // The full-width solidus narrows to "/", which would turn the new name into a path into a
    // folder "AC".
    dir.createFile(q("AC／DC.txt"), "song");
    dir.createFile(q("ＡＢ.txt"), "ab");

    // The run stops at the first file, so ＡＢ.txt is not narrowed either.
    EXPECT_TRUE(run({q("AC／DC.txt"), q("ＡＢ.txt")}, {-1, -1, 0}));

    // Nothing moved into a folder "AC", and the run stopped there.
    EXPECT_EQ(entries(dir), (QStringList{q("AC／DC.txt"), q("ＡＢ.txt")}));
    EXPECT_EQ(dir.read(q("AC／DC.txt")), QByteArray("song"));
    EXPECT_EQ(ctx.errCount, 1); // a stop is never a run without errors
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The message shows the narrowed name that was refused, with its real "/".
    EXPECT_EQ(dialogs.shown[0].text, q("ｴﾗｰ番号  52 でｴﾗｰが発生しました。\rファイル名または番号が不正です。\r")
                                         + dir.folder() + q("AC/DC.txt"));
    EXPECT_EQ(dialogs.shown[0].title, q("ｴﾗｰ"));
    EXPECT_EQ(dialogs.shown[0].style, 16);
    EXPECT_EQ(host.workListCleared, 0);
}

TEST_F(FNameConvRun, UnchangedNameWithControlCharacterIsLeftAlone)
{
    dir.createFile(q("TAB\tNAME"), "t");
    dir.createFile(q("tab\tname"), "u");

    EXPECT_TRUE(run({q("TAB\tNAME"), q("tab\tname")}, {1}));

    // The first is already upper case and needs nothing; the second would
    // take a name with a control character, which is refused.
    EXPECT_EQ(entries(dir), (QStringList{q("TAB\tNAME"), q("tab\tname")}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].style, 16);
    // The refused name ends the message with the tab shown as the symbol ␉ and a trailing dot.
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(dir.folder() + q("TAB␉NAME."))) << dialogs.shown[0].text.toStdString();
}

TEST_F(FNameConvRun, OutputFolderGetsCopiesUnderNewNames)
{
    test::TempDir out;
    ctx.outFolder = out.folder();
    // With the output button pressed, converted copies go to outFolder and the source folder keeps
    // its old names.
    ctx.outputButtonPressed = true;
    dir.createFile(q("ｶﾞｲﾄﾞ.txt"), "guide");
    dir.createFile(q("note"), "n");

    EXPECT_FALSE(run({q("ｶﾞｲﾄﾞ.txt"), q("note")}, {-1, -1, 1, true, false}));

    EXPECT_EQ(entries(dir), (QStringList{q("note"), q("ｶﾞｲﾄﾞ.txt")}));
    // A file whose name does not change is still copied.
    EXPECT_EQ(entries(out), (QStringList{q("note"), q("ガイド.txt")}));
    EXPECT_EQ(out.read(q("ガイド.txt")), QByteArray("guide"));
}

} // namespace
