/*
 * Checks that Module1::JoinKanaMarks folds a half-width voiced or semi-voiced mark into the
 * full-width katakana just before it, and leaves the mark alone where no marked form exists. It
 * also checks that ToDakuon and ToHandakuon return the marked letter, or their input unchanged.
 */
#include "support/kanamarks.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::support;

namespace {

TEST(Module1Kana, JoinsMarksIntoVoicedLetters)
{
    struct Case {
        const char* name;
        QString text, expected;
    };
    // A mark is only joined to a full-width katakana that has the matching form. A mark at the
    // start, after hiragana, after a half-width letter or after an already joined letter stays, so
    // カﾞﾞ gives ガﾞ.
    const Case cases[] = {
        {"Voiced", u"カﾞ"_s, u"ガ"_s},
        {"TwoVoiced", u"カﾞキﾞ"_s, u"ガギ"_s},
        {"SemiVoiced", u"ハﾟ"_s, u"パ"_s},
        {"Vu", u"ウﾞ"_s, u"ヴ"_s},
        {"SecondMarkStays", u"カﾞﾞ"_s, u"ガﾞ"_s},
        {"LeadingMarkStays", u"ﾞカ"_s, u"ﾞカ"_s},
        {"HiraganaKeepsMark", u"かﾞ"_s, u"かﾞ"_s},
        {"NoSemiVoicedForm", u"カﾟ"_s, u"カﾟ"_s},
        {"HalfWidthLetterKeepsMark", u"ﾊﾟ"_s, u"ﾊﾟ"_s},
        // The second pass sees バ, which has no semi-voiced form.
        {"VoicedThenSemiMark", u"ハﾞﾟ"_s, u"バﾟ"_s},
        // The first pass leaves the voiced mark after "ﾟ"; the second joins ハﾟ.
        {"SemiThenVoicedMark", u"ハﾟﾞ"_s, u"パﾞ"_s},
        {"InText", u"ﾌｧｲﾙ: テﾞータ.txt"_s, u"ﾌｧｲﾙ: データ.txt"_s},
        {"WholeVoicedTable", u"ウﾞカﾞキﾞクﾞケﾞコﾞサﾞシﾞスﾞセﾞソﾞタﾞチﾞツﾞテﾞトﾞハﾞヒﾞフﾞヘﾞホﾞ"_s,
         u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボ"_s},
        {"WholeSemiVoicedTable", u"ハﾟヒﾟフﾟヘﾟホﾟ"_s, u"パピプペポ"_s},
        {"NoMarks", u"写真.jpg"_s, u"写真.jpg"_s},
        {"Empty", u""_s, u""_s},
    };
    for (const Case& c : cases) {
        // The case name labels any failing comparison, so the one loop still shows which case
        // broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Module1::JoinKanaMarks(c.text), c.expected);
    }
}

TEST(Module1Kana, LookupsReturnTheLetterWithoutAForm)
{
    EXPECT_EQ(Module1::ToDakuon(u"ホ"_s), u"ボ"_s);
    EXPECT_EQ(Module1::ToHandakuon(u"ヘ"_s), u"ペ"_s);
    // A letter with no such form, here one that already carries a mark, comes back unchanged, as
    // does an empty string.
    EXPECT_EQ(Module1::ToDakuon(u"パ"_s), u"パ"_s);
    EXPECT_EQ(Module1::ToHandakuon(u"カ"_s), u"カ"_s);
    EXPECT_EQ(Module1::ToDakuon(u""_s), u""_s);
}

} // namespace
