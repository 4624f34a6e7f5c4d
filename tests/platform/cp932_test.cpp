/*
 * Tests the CP932 helpers: how many bytes a text takes, the width of each character, encoding that
 * writes one '?' for each character CP932 lacks, and decoding that gives no value for bytes that
 * aren't valid CP932. A character outside CP932 counts as one byte in every width, because its '?'
 * is one byte.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::platform;

namespace {

// Full-width letters and kanji count two bytes and half-width kana one. For "unmappableCountOne",
// a, the emoji, é and ⑴ each count one, so the total is 4.
TEST(Cp932, ByteWidths)
{
    const struct {
        const char* name;
        QString text;
        int width;
    } cases[] = {
        {"ascii", u"abc"_s, 3},
        {"fullWidthDigitsAndKanji", u"２００３年"_s, 10},
        {"halfWidthKana", u"ｶﾞ"_s, 2},
        {"mixedPath", u"/写真/a.jpg"_s, 11},
        {"microsoftRows", u"～①－∥￢"_s, 10},
        {"unmappableCountOne", u"a😀é⑴"_s, 4},
        {"mappableAfterUnmappable", u"😀あa①"_s, 6},
        {"empty", QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932ByteWidth(c.text), c.width);
    }
}

// Widths per character add up to the width of the whole text, whatever the
// mix of mapped and unmapped letters.
TEST(Cp932, CharacterWidthsAddUpToTheText)
{
    // Each list holds one entry per UTF-16 unit. A surrogate pair puts its width on its first unit
    // and 0 on its second, and a lone surrogate counts one.
    const struct {
        const char* name;
        QString text;
        QList<int> widths;
    } cases[] = {
        {"mixed", u"a写ｶ한é"_s, {1, 2, 1, 1, 1}},
        {"pairCountsAtItsFirstUnit", u"😀a①"_s, {1, 0, 1, 2}},
        {"loneSurrogate", QString(QChar(0xD800)) + u"b"_s, {1, 1}},
        {"empty", QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> widths = cp932CharacterWidths(c.text);
        EXPECT_EQ(widths, c.widths);
        // The sum check ties cp932CharacterWidths to cp932ByteWidth, so changing one without the
        // other fails here.
        EXPECT_EQ(std::accumulate(widths.cbegin(), widths.cend(), 0), cp932ByteWidth(c.text));
    }
}

TEST(Cp932, EncodesWithQuestionMarkForUnmappable)
{
    EXPECT_EQ(encodeCp932(u"２００３年"_s), QByteArray::fromHex("8251824f824f8252944e"));
    EXPECT_EQ(encodeCp932(u"ｶﾞ～"_s), QByteArray::fromHex("b6de8160"));
    // The emoji is two UTF-16 units but becomes a single '?'.
    EXPECT_EQ(encodeCp932(u"a😀b"_s), QByteArray("a?b"));
    EXPECT_EQ(encodeCp932(u"é写真"_s), QByteArray::fromHex("3f8eca905e"));
    EXPECT_EQ(encodeCp932(u"경주/写真"_s), QByteArray::fromHex("3f3f2f8eca905e"));
}

// decodeCp932 returns an optional, and it is empty whenever any part of the bytes fails to decode.
TEST(Cp932, DecodesValidBytesOnly)
{
    EXPECT_EQ(decodeCp932(QByteArray::fromHex("8251824f824f8252944e")), u"２００３年"_s);
    EXPECT_EQ(decodeCp932(QByteArray::fromHex("8160")), u"～"_s);
    EXPECT_EQ(decodeCp932(QByteArray("abc")), u"abc"_s);
    EXPECT_FALSE(decodeCp932(QByteArray::fromHex("82")).has_value());       // cut after a lead byte
    EXPECT_FALSE(decodeCp932(QByteArray::fromHex("e38182")).has_value());   // UTF-8 あ
}

} // namespace
