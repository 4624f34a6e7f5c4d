#include "support/shortenpath.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::Literals::StringLiterals;
using namespace tavil::support;

namespace {

// Widths are code page 932 bytes: full-width characters count 2.
TEST(Module1ShortenPath, ReplacesFoldersFromTheLeftUntilItFits)
{
    struct Case {
        const char* name;
        QString path;
        int width;
        QString expected;
    };
    const Case cases[] = {
        // 74 bytes; the first folder gone leaves 55.
        {"OneFolderIsEnough", u"/Documents and Settings/user/My Documents/Photos/2003/Kyoto trip/day one 1"_s, 56,
         u"/.../user/My Documents/Photos/2003/Kyoto trip/day one 1"_s},
        // 61 bytes; 60 after the first folder, 53 after the second.
        {"FullWidthFolders", u"/写真/２００３年/京都旅行/一日目/スナップ/整理済み/フォルダ１"_s, 56,
         u"/.../.../京都旅行/一日目/スナップ/整理済み/フォルダ１"_s},
        {"FitsAlready", u"/home/user/写真"_s, 56, u"/home/user/写真"_s},
        // Letters code page 932 lacks count one byte each, as their "?":
        // Hangul, accented Latin, an emoji (a surrogate pair).
        // 25 bytes; a short folder's "..." is wider, so four go before it fits.
        {"HangulFolders", u"/사진/경주여행/첫째날/스냅사진/정리된것/폴더"_s, 24,
         u"/.../.../.../.../정리된것/폴더"_s},
        {"HangulNeverFits", u"/사진/경주여행/첫째날/스냅사진/정리된것/폴더"_s, 20,
         u"/.../.../.../.../.../폴더"_s},
        // 50 bytes; 49, then 48.
        {"AccentedLatin", u"/home/user/Été à Zürich/Fotos/Sommer 2003/Tag eins"_s, 48,
         u"/.../.../Été à Zürich/Fotos/Sommer 2003/Tag eins"_s},
        {"EmojiFits", u"/😀😀😀😀/写真/a"_s, 12, u"/😀😀😀😀/写真/a"_s},
        {"EmojiOneOver", u"/😀😀😀😀/写真/a"_s, 11, u"/.../写真/a"_s},
        // 13 bytes: fits at 13; at 12 one folder goes and 12 bytes remain.
        {"ExactWidth", u"/abcd/efgh/ij"_s, 13, u"/abcd/efgh/ij"_s},
        {"OneByteOver", u"/abcd/efgh/ij"_s, 12, u"/.../efgh/ij"_s},
        // Never fits: every folder replaced, the last part kept. The folder
        // ".." is replaced where it stands, not inside the "..." before it.
        {"Unfittable", u"/abcdef/../ghijkl/name"_s, 10, u"/.../.../.../name"_s},
        // "//" holds no folder; the leading "//" stays.
        {"EmptyFolder", u"//server/share/folder/file"_s, 10, u"//.../.../.../file"_s},
        {"NoSeparator", u"abcdefghij"_s, 3, u"abcdefghij"_s},
        {"ThreeCharacters", u"ＡＢＣ"_s, 2, u"ＡＢＣ"_s},
        {"Root", u"/"_s, 0, u"/"_s},
        {"Empty", u""_s, 56, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Module1::ShortenPath(c.path, c.width), c.expected);
    }
}

} // namespace
