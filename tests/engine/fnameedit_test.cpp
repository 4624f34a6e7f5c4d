/*
 * Tests the file-name edit at three levels: readEditRule parses FNameEditParams into an EditRule,
 * editBaseName and fnameEditNewName apply that rule to a base name or a whole name, and FNameEdit
 * applies it to every name in the context's object list on disk. Table rows go through
 * readEditRule before any edit, so a rule is always parsed before it is applied. The disk tests
 * come from the OperationTest fixture and check the folder listing, file contents, dialog text and
 * style, error count, pump count and work-list clearing.
 */
#include "engine/fnameedit.h"

#include "tests/common/opfixture.h"

#include <gtest/gtest.h>

using namespace tavil;
using engine::FNameEditParams;
using Mode = FNameEditParams::Mode;
using From = FNameEditParams::From;
using Dir = FNameEditParams::Direction;
using platform::Err;

namespace {

// One row of the NewNames table. Position and count are strings because readEditRule parses them,
// so their text form is part of what is tested.
struct EditCase {
    const char* name;
    Mode mode;
    const char* position;
    From from;
    bool usePosition;
    const char* text;
    const char* replacement;
    const char* count;
    Dir direction;
    // The whole old name, extension included. As e.f.g becoming e.fX.g on disk shows, only the
    // part before the last dot is edited.
    const char* old;
    const char* expect; // nullptr: left alone
};

FNameEditParams paramsOf(const EditCase& c)
{
    FNameEditParams p;
    p.EditMode = c.mode;
    p.EditPosition = QString::fromUtf8(c.position);
    p.PositionFrom = c.from;
    p.UsePosition = c.usePosition;
    p.EditText = QString::fromUtf8(c.text);
    p.ReplaceText = QString::fromUtf8(c.replacement);
    p.DeleteCount = QString::fromUtf8(c.count);
    p.DeleteDirection = c.direction;
    return p;
}

// Base name abcdef (6 characters), extension txt.
TEST(FNameEditRule, NewNames)
{
    // Worked numbers on abcdef. For Add, Front position 3 inserts before c, and Back position 3
    // inserts before the last two characters, giving abcdXef. Positions past the length clamp: 10
    // from the Front appends and 10 from the Back prepends. For Delete, Back 1 Left 2 removes ef.
    // Front 8 Left 3 covers positions 8, 7 and 6, and only 6 exists, so just f goes. A name with
    // no extension comes back with a lone trailing dot.
    const EditCase cases[] = {
        {"add3Front", Mode::Add, "3", From::Front, false, "X", "", "1", Dir::Right, "abcdef.txt", "abXcdef.txt"},
        {"add1Back", Mode::Add, "1", From::Back, false, "X", "", "1", Dir::Right, "abcdef.txt", "abcdefX.txt"},
        {"add3Back", Mode::Add, "3", From::Back, false, "X", "", "1", Dir::Right, "abcdef.txt", "abcdXef.txt"},
        {"add1Front", Mode::Add, "1", From::Front, false, "X", "", "1", Dir::Right, "abcdef.txt", "Xabcdef.txt"},
        {"add10FrontAppends", Mode::Add, "10", From::Front, false, "X", "", "1", Dir::Right, "abcdef.txt",
         "abcdefX.txt"},
        {"add10BackPrepends", Mode::Add, "10", From::Back, false, "X", "", "1", Dir::Right, "abcdef.txt",
         "Xabcdef.txt"},
        {"addDotKeepsExtension", Mode::Add, "1", From::Back, false, ".bak", "", "1", Dir::Right, "abcdef.txt",
         "abcdef.bak.txt"},
        {"addNoExtensionLoneDot", Mode::Add, "1", From::Back, false, "X", "", "1", Dir::Right, "abc", "abcX."},
        {"addEmptyTextUnchanged", Mode::Add, "2", From::Front, false, "", "", "1", Dir::Right, "abcdef.txt",
         "abcdef.txt"},
        {"replaceEverywhere", Mode::Replace, "1", From::Front, false, "cd", "Z", "1", Dir::Right, "abcdef.txt",
         "abZef.txt"},
        {"replaceEveryOccurrence", Mode::Replace, "1", From::Front, false, "a", "xa", "1", Dir::Right, "aba.a",
         "xabxa.a"},
        {"replaceNoMatch", Mode::Replace, "1", From::Front, false, "xy", "Z", "1", Dir::Right, "abcdef.txt",
         "abcdef.txt"},
        {"replaceNeverInExtension", Mode::Replace, "1", From::Front, false, "t", "Z", "1", Dir::Right, "abcdef.txt",
         "abcdef.txt"},
        {"replaceIsCaseSensitive", Mode::Replace, "1", From::Front, false, "CD", "Z", "1", Dir::Right, "abcdef.txt",
         "abcdef.txt"},
        {"replaceAt3FrontHit", Mode::Replace, "3", From::Front, true, "cd", "Z", "1", Dir::Right, "abcdef.txt",
         "abZef.txt"},
        {"replaceAt3FrontMiss", Mode::Replace, "3", From::Front, true, "ce", "Z", "1", Dir::Right, "abcdef.txt",
         "abcdef.txt"},
        {"replaceAt2FrontOnlyThere", Mode::Replace, "2", From::Front, true, "b", "Z", "1", Dir::Right, "abab.txt",
         "aZab.txt"},
        {"replaceAt3BackHit", Mode::Replace, "3", From::Back, true, "de", "Z", "1", Dir::Right, "abcdef.txt",
         "abcZf.txt"},
        {"replaceAt1BackHit", Mode::Replace, "1", From::Back, true, "f", "XY", "1", Dir::Right, "abcdef.txt",
         "abcdeXY.txt"},
        {"replaceAt6BackHit", Mode::Replace, "6", From::Back, true, "ab", "Z", "1", Dir::Right, "abcdef.txt",
         "Zcdef.txt"},
        // Beyond the name from the back there is nothing to compare; the name
        // must not grow by a copy of its beginning.
        {"replaceAt10BackUnchanged", Mode::Replace, "10", From::Back, true, "xy", "Z", "1", Dir::Right,
         "abcdef.txt", "abcdef.txt"},
        {"replaceAt10FrontUnchanged", Mode::Replace, "10", From::Front, true, "ab", "Z", "1", Dir::Right,
         "abcdef.txt", "abcdef.txt"},
        {"delete2At3FrontRight", Mode::Delete, "3", From::Front, false, "", "", "2", Dir::Right, "abcdef.txt",
         "abef.txt"},
        {"delete2At4FrontLeft", Mode::Delete, "4", From::Front, false, "", "", "2", Dir::Left, "abcdef.txt",
         "abef.txt"},
        {"delete2At3BackRight", Mode::Delete, "3", From::Back, false, "", "", "2", Dir::Right, "abcdef.txt",
         "abcf.txt"},
        {"delete2At1BackLeft", Mode::Delete, "1", From::Back, false, "", "", "2", Dir::Left, "abcdef.txt",
         "abcd.txt"},
        {"delete3At8FrontLeftPastEnd", Mode::Delete, "8", From::Front, false, "", "", "3", Dir::Left, "abcdef.txt",
         "abcde.txt"},
        {"delete3At8BackRightPastStart", Mode::Delete, "8", From::Back, false, "", "", "3", Dir::Right,
         "abcdef.txt", "bcdef.txt"},
        {"deleteZeroUnchanged", Mode::Delete, "3", From::Front, false, "", "", "00", Dir::Right, "abcdef.txt",
         "abcdef.txt"},
        {"deleteAllKeepsName", Mode::Delete, "1", From::Front, false, "", "", "10", Dir::Right, "abcdef.txt",
         nullptr},
        {"deleteDotFileBase", Mode::Delete, "1", From::Front, false, "", "", "1", Dir::Right, ".profile", nullptr},
        // Positions count UTF-16 units, from 1.
        {"addJapanese", Mode::Add, "2", From::Front, false, "の", "", "1", Dir::Right, "写真.jpg", "写の真.jpg"},
    };
    // SCOPED_TRACE tags any failure with the row's name, because one test runs every row.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EditRule rule;
        // ASSERT stops the whole test, not only this row, if any row fails to parse.
        ASSERT_EQ(engine::readEditRule(paramsOf(c), &rule), Err::None);
        const std::optional<QString> got = engine::fnameEditNewName(rule, QString::fromUtf8(c.old));
        if (c.expect == nullptr) {
            // nullopt means the file is left alone; the unexpected name is streamed so a failure
            // shows what was produced.
            EXPECT_FALSE(got.has_value()) << got.value_or(QString()).toStdString();
        } else {
            // The placeholder makes an unexpected nullopt fail with a readable message, rather
            // than comparing an empty string.
            EXPECT_EQ(got.value_or(QStringLiteral("(left alone)")), QString::fromUtf8(c.expect));
        }
    }
}

// A position of 0 is usable only by the rules that never take it as a count
// of characters; a negative count to delete is never usable.
TEST(FNameEditRule, UnusablePositionsAndCounts)
{
    struct Case {
        const char* name;
        Mode mode;
        const char* position;
        From from;
        bool usePosition;
        const char* count;
        Dir direction;
        Err err;
        const char* expect; // edited base of abcdef when usable
    };
    // Position 0 is rejected wherever it would count characters inward: Add at either end, Replace
    // at a Front position, Delete Front Right and Delete Back Left. Replace from the Back, Delete
    // Front Left and Delete Back Right accept it and leave abcdef as it is.
    const Case cases[] = {
        {"addFront", Mode::Add, "0", From::Front, false, "1", Dir::Right, Err::IllegalCall, ""},
        {"addBack", Mode::Add, "0", From::Back, false, "1", Dir::Right, Err::IllegalCall, ""},
        {"replaceFront", Mode::Replace, "0", From::Front, true, "1", Dir::Right, Err::IllegalCall, ""},
        {"replaceBack", Mode::Replace, "0", From::Back, true, "1", Dir::Right, Err::None, "abcdef"},
        {"replaceBackMinus1", Mode::Replace, "-1", From::Back, true, "1", Dir::Right, Err::IllegalCall, ""},
        {"replaceEverywhere", Mode::Replace, "0", From::Front, false, "1", Dir::Right, Err::None, "abZef"},
        {"deleteFrontRight", Mode::Delete, "0", From::Front, false, "1", Dir::Right, Err::IllegalCall, ""},
        {"deleteFrontLeft", Mode::Delete, "0", From::Front, false, "1", Dir::Left, Err::None, "abcdef"},
        {"deleteBackRight", Mode::Delete, "0", From::Back, false, "1", Dir::Right, Err::None, "abcdef"},
        {"deleteBackLeft", Mode::Delete, "0", From::Back, false, "1", Dir::Left, Err::IllegalCall, ""},
        {"deleteNegativeCount", Mode::Delete, "3", From::Front, false, "-3", Dir::Right, Err::IllegalCall, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FNameEditParams p;
        p.EditMode = c.mode;
        p.EditPosition = QString::fromUtf8(c.position);
        p.PositionFrom = c.from;
        p.UsePosition = c.usePosition;
        p.EditText = "cd";
        p.ReplaceText = "Z";
        p.DeleteCount = QString::fromUtf8(c.count);
        p.DeleteDirection = c.direction;
        engine::EditRule rule;
        // readEditRule succeeds even for position 0 or count -3. These are refused later by
        // editBaseName, so the check happens per name rather than when the parameters are read.
        ASSERT_EQ(engine::readEditRule(p, &rule), Err::None);
        QString edited;
        // With EditText cd and ReplaceText Z fixed above, only the replace-everywhere row changes
        // abcdef, giving abZef.
        EXPECT_EQ(engine::editBaseName(rule, QStringLiteral("abcdef"), &edited), c.err);
        if (c.err == Err::None) {
            EXPECT_EQ(edited, QString::fromUtf8(c.expect));
        }
    }
}

// Only the fields of the mode are read: an unused box never stops a run.
TEST(FNameEditRule, FieldsReadPerMode)
{
    struct Case {
        const char* name;
        Mode mode;
        bool usePosition;
        const char* position;
        const char* count;
        Err err;
    };
    // Non-numeric text gives TypeMismatch and too-large text gives Overflow, but only for a field
    // the chosen mode reads. For example, Replace without UsePosition ignores a bad position and
    // any mode but Delete ignores the count.
    const Case cases[] = {
        {"addBadPosition", Mode::Add, false, "x", "x", Err::TypeMismatch},
        {"addIgnoresCount", Mode::Add, false, "1", "x", Err::None},
        {"replaceIgnoresPosition", Mode::Replace, false, "x", "x", Err::None},
        {"replaceAtPositionReadsIt", Mode::Replace, true, "", "x", Err::TypeMismatch},
        {"deleteBadCount", Mode::Delete, false, "1", "x", Err::TypeMismatch},
        {"deleteCountOutOfRange", Mode::Delete, false, "1", "40000", Err::Overflow},
        {"positionOutOfRange", Mode::Add, false, "32768", "1", Err::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FNameEditParams p;
        p.EditMode = c.mode;
        p.UsePosition = c.usePosition;
        p.EditPosition = QString::fromUtf8(c.position);
        p.DeleteCount = QString::fromUtf8(c.count);
        engine::EditRule rule;
        // Only the parse result is checked; the rule's contents are not looked at.
        EXPECT_EQ(engine::readEditRule(p, &rule), c.err);
    }
}

// run stores the list in ctx.objList and calls FNameEdit with params. The tests expect true where
// the run stops early, either on an empty search text or on an error message, and false where
// every name was tried.
class FNameEditRun : public test::OperationTest {
protected:
    bool run(const QStringList& list)
    {
        ctx.objList = list;
        return engine::FNameEdit(ctx, params);
    }

    // Each test sets only the fields it needs and relies on the defaults. With only EditMode set
    // to Delete, ab.txt becomes b.txt; with only EditText and a Back position set, X is appended.
    FNameEditParams params;
};

TEST_F(FNameEditRun, AddAtTheEndOfEveryName)
{
    // make gives each file its own name as its content, so dir.read proves the file was renamed
    // rather than recreated.
    make({"abc", "d.txt", "e.f.g"});
    params.EditText = "X";
    params.PositionFrom = From::Back;
    EXPECT_FALSE(run({"abc", "d.txt", "e.f.g"}));
    // fnameEditNewName gives abcX. for a name with no extension, but no trailing dot reaches the
    // disk.
    EXPECT_EQ(dir.list(), (QStringList{"abcX", "dX.txt", "e.fX.g"})); // no trailing dot on disk
    EXPECT_EQ(dir.read("abcX"), "abc");
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // One clear of the work list after a completed run.
    EXPECT_EQ(host.workListCleared, 1);
}

TEST_F(FNameEditRun, EmptySearchTextReturnsAtOnce)
{
    make({"abc.txt"});
    params.EditMode = Mode::Replace;
    params.ReplaceText = "Z";
    // An empty search text ends the run before any per-file work, so there is no pump, no clear
    // and no dialog.
    EXPECT_TRUE(run({"abc.txt"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(host.pumps, 0);
    EXPECT_EQ(host.workListCleared, 0);
    EXPECT_EQ(dir.list(), QStringList{"abc.txt"});
}

TEST_F(FNameEditRun, DeletingTheWholeBaseLeavesTheFileAlone)
{
    make({"abc.txt", "de"});
    params.EditMode = Mode::Delete;
    params.DeleteCount = "10";
    // A name whose whole base would be deleted is skipped silently: no rename, no error count, no
    // dialog, and the run still counts as complete.
    EXPECT_FALSE(run({"abc.txt", "de"}));
    EXPECT_EQ(dir.list(), (QStringList{"abc.txt", "de"}));
    EXPECT_EQ(ctx.errCount, 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FNameEditRun, UnusablePositionStopsBeforeTheFirstFile)
{
    make({"abc.txt", "def.txt"});
    // "00" parses to 0, so readEditRule accepts it. Add then refuses it at the first file, so the
    // message names abc.txt, the error count is 1 and def.txt is never tried.
    params.EditPosition = "00";
    params.EditText = "X";
    EXPECT_TRUE(run({"abc.txt", "def.txt"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("ｴﾗｰ番号  5 でｴﾗｰが発生しました。\rプロシージャの呼び出し、または引数が不正です。\r")
                  + dir.folder() + "abc.txt");
    EXPECT_EQ(ctx.errCount, 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ｴﾗｰ"));
    EXPECT_EQ(dialogs.shown[0].style, 16);
    EXPECT_EQ(dir.list(), (QStringList{"abc.txt", "def.txt"}));
}

// ab.txt → b.txt is taken: the question names the new name, Cancel stops,
// and both files keep their bytes.
TEST_F(FNameEditRun, ClashIsAskedAndNeverReplaces)
{
    // The clash dialog is answered with Ok, and the run goes on to rename ac.txt to c.txt. The
    // clash still counts as one error.
    make({"ab.txt", "b.txt", "ac.txt"});
    params.EditMode = Mode::Delete;
    dialogs.answers = {platform::MsgButton::Ok};
    EXPECT_FALSE(run({"ab.txt", "ac.txt"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, dir.folder() + "b.txt\rと同じ名前のファイルが存在するため\r" + dir.folder()
                                         + "ab.txt\rの名前を変更することが出来ませんでした。");
    EXPECT_EQ(dialogs.shown[0].style, 49);
    EXPECT_EQ(dir.list(), (QStringList{"ab.txt", "b.txt", "c.txt"}));
    // The file that already has the name keeps its own content and is never overwritten.
    EXPECT_EQ(dir.read("b.txt"), "b.txt");
    EXPECT_EQ(dir.read("ab.txt"), "ab.txt");
    EXPECT_EQ(ctx.errCount, 1);
}

TEST_F(FNameEditRun, ReplacementWithSlashStopsBeforeTheFileIsMoved)
{
    // The replacement would turn the name into a path that leads into sub. The run refuses it with
    // a message starting with number 52, and sub stays empty.
    dir.createDir("sub");
    make({"a-b.txt"});
    params.EditMode = Mode::Replace;
    params.EditText = "-";
    params.ReplaceText = "/../sub/";
    EXPECT_TRUE(run({"a-b.txt"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("ｴﾗｰ番号  52 ")));
    EXPECT_EQ(dir.list(), (QStringList{"a-b.txt", "sub"}));
    EXPECT_TRUE(dir.list("sub").isEmpty());
}

// Positions count characters as the user sees them: an emoji is one, and
// an edit never leaves half of one. A search or a typed text that holds half
// a pair would cut the name's emoji in two or add half a character: the name
// is refused with 52, naming it, before the file is touched.
TEST_F(FNameEditRun, EditsNeverSplitACharacter)
{
    // Lone UTF-16 halves, used to build search and typed texts that hold half a character.
    const QString high(QChar(0xD83D)); // the first half of 😀 (U+1F600)
    const QString low(QChar(0xDE00));  // its second half
    struct Case {
        const char* name;
        Mode mode;
        const char* position;
        From from;
        bool usePosition;
        QString text;
        QString replacement;
        const char* old;
        QString expect;  // the name on disk afterwards
        QString refused; // the new name the 52 message shows; "" = no message
    };
    // Worked numbers on 😀abc: counting from the Back, c is 1, b is 2, a is 3 and the emoji is 4.
    // So Back position 4 deletes both of its UTF-16 units, and Front position 2 lands just after
    // it.
    const Case cases[] = {
        {"deleteTheEmoji", Mode::Delete, "1", From::Front, false, "", "", "😀abc.txt", "abc.txt", ""},
        {"deleteTheEmojiFromTheBack", Mode::Delete, "4", From::Back, false, "", "", "😀abc.txt", "abc.txt", ""},
        {"addAfterTheEmoji", Mode::Add, "2", From::Front, false, "X", "", "😀abc.txt", "😀Xabc.txt", ""},
        {"addBeforeTheEmojiFromTheBack", Mode::Add, "4", From::Back, false, "X", "", "a😀bc.txt", "aX😀bc.txt",
         ""},
        {"replaceAtPositionAfterTheEmoji", Mode::Replace, "2", From::Front, true, "a", "A", "😀abc.txt",
         "😀Abc.txt", ""},
        // The search never finds the half inside the emoji; a search text
        // holding half a character makes the name a bad one all the same.
        {"searchForHalfAPair", Mode::Replace, "1", From::Front, false, high, "x", "😀abc.txt", "😀abc.txt",
         "😀abc.txt"},
        {"replaceWithHalfAPair", Mode::Replace, "1", From::Front, false, "abc", high, "😀abc.txt", "😀abc.txt",
         "😀\\uD83D.txt"},
        {"addHalfAPair", Mode::Add, "1", From::Front, false, low, "", "abc.txt", "abc.txt", "\\uDE00abc.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own folder and context, and dialogs are cleared, because the fixture's
        // dialog log is shared across rows.
        test::TempDir folder;
        auto run = context({QString::fromUtf8(c.old)});
        run->SourceFolder = folder.path();
        folder.createFile(QString::fromUtf8(c.old), "data");
        dialogs.shown.clear();
        FNameEditParams p;
        p.EditMode = c.mode;
        p.EditPosition = QString::fromUtf8(c.position);
        p.PositionFrom = c.from;
        p.UsePosition = c.usePosition;
        p.EditText = c.text;
        p.ReplaceText = c.replacement;

        // FNameEdit returns true exactly for the rows that are refused.
        EXPECT_EQ(engine::FNameEdit(*run, p), !c.refused.isEmpty());

        // Whether refused or renamed, exactly one file remains and its content is unchanged.
        EXPECT_EQ(folder.list(), QStringList{c.expect});
        EXPECT_EQ(folder.read(c.expect), "data");
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral(u"ｴﾗｰ番号  52 でｴﾗｰが発生しました。\rファイル名または番号が不正です。\r")
                                             + folder.folder() + c.refused);
        EXPECT_EQ(dialogs.shown[0].style, 16);
    }
}

} // namespace
