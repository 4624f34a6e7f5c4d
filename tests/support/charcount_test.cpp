#include "support/charcount.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::support;

namespace {

TEST(Module1Replace, LeftToRightWithoutRescanning)
{
    struct Case {
        QString text, search, replacement, expected;
    };
    const Case cases[] = {
        {u"aaaa"_s, u"aa"_s, u"a"_s, u"aa"_s},
        {u"ab"_s, u"a"_s, u"aa"_s, u"aab"_s},
        {u"ABC"_s, u"b"_s, u"x"_s, u"ABC"_s},
        {u""_s, u"a"_s, u"b"_s, u""_s},
        {u"abc"_s, u""_s, u"x"_s, u"abc"_s}, // must not loop
        {u"写真_写真"_s, u"写真"_s, u"photo"_s, u"photo_photo"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + u" / "_s + c.search).toStdString());
        QString text = c.text;
        Module1::ReplaceStr(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected);
    }
}

// An occurrence begins and ends on whole characters: a pair is one, an
// escaped byte (a byte of a name that is not UTF-8) is one. 📷 is D83D DCF7,
// its low half in the escaped bytes' range: replacing either half alone
// would leave the other, and a high half left before an escaped byte reads
// as another character.
TEST(Module1Replace, NeverSplitsAPair)
{
    const QChar high(0xD83D);
    const QChar lowOfCamera(0xDCF7);          // also the escaped byte \xF7
    const QString camera = u"\U0001F4F7"_s; // D83D DCF7
    const QString byteF7(lowOfCamera);
    struct Case {
        const char* name;
        QString text, search, replacement, expected;
    };
    const Case cases[] = {
        {"lowHalfOfAPair", u"a"_s + camera, byteF7, u"x"_s, u"a"_s + camera},
        {"highHalfOfAPair", camera + u"b"_s, QString(high), u"x"_s, camera + u"b"_s},
        {"searchEndingInAHighHalf", u"a"_s + camera, u"a"_s + high, u"x"_s, u"a"_s + camera},
        {"searchStartingWithALowHalf", camera + u"b"_s, byteF7 + u"b"_s, u"x"_s, camera + u"b"_s},
        // The byte on its own is a character, and so is the whole pair.
        {"escapedByteAlone", u"caf"_s + byteF7 + camera, byteF7, u"e"_s, u"cafe"_s + camera},
        {"wholePair", u"a"_s + camera + camera, camera, u"!"_s, u"a!!"_s},
        // A match inside one pair does not hide a whole one after it.
        {"halfThenWhole", camera + u"a"_s + high, QString(high), u"x"_s, camera + u"ax"_s},
        // The inserted text never moves where the text's characters are.
        {"replacementEndingInAHighHalf", u"ab"_s + camera, u"b"_s, QString(high), u"a"_s + high + camera},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        Module1::ReplaceStr(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace
