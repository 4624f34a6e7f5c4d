#include "support/charcount.h"

#include "platform/fsname.h"

namespace tavil::support::Module1 {

namespace {

// The UTF-16 index where character k starts, counted from the front.
qsizetype charOffset(const QString& text, int k)
{
    qsizetype i = 0;
    for (int n = 0; n < k && i < text.size(); ++n)
        i += platform::charLengthAt(text, i);
    return i;
}

// The UTF-16 index where the last k characters start.
qsizetype charOffsetFromBack(const QString& text, int k)
{
    qsizetype i = text.size();
    for (int n = 0; n < k && i > 0; ++n)
        i -= platform::isCharBoundary(text, i - 1) ? 1 : 2;
    return i;
}

// The first match at or after from that begins and ends on whole characters
// of the text: a search for half a pair never finds that half inside one,
// so a replacement never leaves the other half behind, where it could join
// what comes next into another character.
qsizetype wholeMatch(const QString& text, const QString& search, qsizetype from)
{
    for (qsizetype at = text.indexOf(search, from); at >= 0; at = text.indexOf(search, at + 1)) {
        if (platform::isCharBoundary(text, at) && platform::isCharBoundary(text, at + search.size()))
            return at;
    }
    return -1;
}

} // namespace

int CharCount(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++n)
        i += platform::charLengthAt(text, i);
    return n;
}

QString CharLeft(const QString& text, int k)
{
    return k <= 0 ? QString() : text.left(charOffset(text, k));
}

QString CharRight(const QString& text, int k)
{
    return k <= 0 ? QString() : text.mid(charOffsetFromBack(text, k));
}

void ReplaceStr(QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return; // would match at every position without end
    qsizetype at = wholeMatch(text, search, 0);
    if (at < 0)
        return;
    // Matches are found in the text as it was: inserted text is never
    // searched, and never changes where the text's characters are.
    QString out;
    qsizetype from = 0;
    for (; at >= 0; at = wholeMatch(text, search, from)) {
        out += QStringView(text).sliced(from, at - from);
        out += replacement;
        from = at + search.size();
    }
    out += QStringView(text).sliced(from);
    text = out;
}

} // namespace tavil::support::Module1
