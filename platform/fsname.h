#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tavil::platform {

// File names on Linux are bytes, not text. Inside the program a name is a
// QString: its valid UTF-8 decoded as usual, and every byte that is not part
// of valid UTF-8 held as a code of its own, U+DC80 + the byte (the way
// surrogate escaping works). Such a code never arises from valid UTF-8, so
// two different names never become one text, and the text goes back to
// exactly the bytes it came from.

inline constexpr char16_t kEscapedByteFirst = 0xDC80;
inline constexpr char16_t kEscapedByteLast = 0xDCFF;

inline bool isEscapedByte(char16_t c)
{
    return c >= kEscapedByteFirst && c <= kEscapedByteLast;
}

// Where the whole characters of a text are; the one rule every place that
// counts, cuts, searches or writes a text by character follows. A high
// surrogate directly followed by a low one is one character, whatever the
// low half: U+1F4F7 is held as D83D DCF7, its low half in the range of the
// escaped bytes, and a name with it on disk must stay reachable. Every other
// code is a character of its own: an escaped byte, or half a character. So
// half a character directly before an escaped byte reads as another
// character: such a text must never be made (see checkNewName).
inline bool formsPair(QChar first, QChar second)
{
    return first.isHighSurrogate() && second.isLowSurrogate();
}

// The length (1 or 2 UTF-16 codes) of the character that starts at i.
inline qsizetype charLengthAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && formsPair(text[i], text[i + 1]) ? 2 : 1;
}

// True when a character starts at i, the end of the text included: i does
// not fall between the two halves of a pair.
inline bool isCharBoundary(QStringView text, qsizetype i)
{
    return i <= 0 || i >= text.size() || !formsPair(text[i - 1], text[i]);
}

// Never fails: whatever the bytes, there is a text for them.
QString nameFromBytes(QByteArrayView bytes);

// False when the text has no bytes: a NUL, or a lone surrogate that is not
// an escaped byte (half of a character cut in two).
bool nameToBytes(QStringView text, QByteArray* out);

// True when the text holds a lone surrogate that is not an escaped byte.
bool hasBrokenCharacter(QStringView text);

} // namespace tavil::platform
