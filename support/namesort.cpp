#include "support/namesort.h"

#include "platform/fsname.h"

#include <QChar>

#include <algorithm>
#include <string_view>
#include <vector>

namespace tavil::support {

namespace {

// Below this many names one thread sorts them all; a folder of 100,000
// files is shared out, so that choosing it keeps within what a user waits
// for.
constexpr size_t kSpreadFrom = 16384;

// The folded names, one after another in one buffer: one allocation for a
// whole folder, rather than one a name.
struct Keys {
    std::vector<char16_t> text;
    std::vector<size_t> starts; // one more than there are names
    // What every key begins with (the folder of dropped paths, say): it
    // decides nothing, so comparisons start after it.
    size_t common = 0;

    std::u16string_view at(qsizetype i) const
    {
        const size_t from = starts[size_t(i)] + common;
        return {text.data() + from, starts[size_t(i) + 1] - from};
    }
};

size_t commonPrefix(const Keys& keys)
{
    const size_t count = keys.starts.size() - 1;
    if (count < 2)
        return 0;
    const std::u16string_view first = keys.at(0);
    size_t common = first.size();
    for (size_t i = 1; i < count && common > 0; ++i) {
        const std::u16string_view other = keys.at(qsizetype(i));
        const size_t n = std::min(common, other.size());
        size_t k = 0;
        while (k < n && first[k] == other[k])
            ++k;
        common = k;
    }
    return common;
}

// Folds names[from, to) into their places in the buffer. A folded
// character keeps its length (a pair stays a pair), so every key has the
// length of its name and its place is known before it is made.
void foldInto(const QStringList& names, Keys& keys, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k) {
        const QString& name = names.at(qsizetype(k));
        const char16_t* in = reinterpret_cast<const char16_t*>(name.constData());
        char16_t* out = keys.text.data() + keys.starts[k];
        const qsizetype n = name.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = in[i];
            if (c < 0x80) {
                out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
            } else if (platform::charLengthAt(name, i) == 2) {
                const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, in[i + 1]));
                out[i] = QChar::highSurrogate(folded);
                out[i + 1] = QChar::lowSurrogate(folded);
                ++i;
            } else {
                // A lone surrogate (a byte of a name that is not UTF-8) has no case.
                out[i] = QChar::toCaseFolded(c);
            }
        }
    }
}

Keys foldedKeys(const QStringList& names, size_t pieces, const platform::ThreadStart& start)
{
    Keys keys;
    const size_t count = size_t(names.size());
    keys.starts.resize(count + 1);
    size_t total = 0;
    for (size_t k = 0; k < count; ++k) {
        keys.starts[k] = total;
        total += size_t(names.at(qsizetype(k)).size());
    }
    keys.starts[count] = total;
    keys.text.resize(total);
    platform::runInPieces(
        count, pieces, [&names, &keys](size_t from, size_t to) { foldInto(names, keys, from, to); }, start);
    keys.common = commonPrefix(keys);
    return keys;
}

} // namespace

void sortNamesIgnoringCase(QStringList& names, qsizetype alreadySorted, const platform::ThreadStart& start)
{
    const size_t count = size_t(names.size());
    const size_t first = size_t(std::clamp<qsizetype>(alreadySorted, 0, names.size()));
    if (count < 2 || first == count)
        return;
    const size_t tail = count - first;
    const Keys keys = foldedKeys(names, platform::piecesFor(count, kSpreadFrom), start);
    std::vector<qsizetype> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = qsizetype(i);
    const auto before = [&keys, &names](qsizetype a, qsizetype b) {
        const int c = keys.at(a).compare(keys.at(b));
        return c != 0 ? c < 0 : names.at(a) < names.at(b);
    };

    // The names not in order yet, [first, count).
    const auto at = [&order, first](size_t i) { return order.begin() + qsizetype(first + i); };
    // Each piece sorted on its own, then the sorted runs merged in pairs
    // until one is left.
    const size_t pieces = platform::piecesFor(tail, kSpreadFrom);
    platform::runInPieces(
        tail, pieces, [&at, &before](size_t from, size_t to) { std::sort(at(from), at(to), before); }, start);
    const size_t step = platform::pieceSize(tail, pieces);
    for (size_t width = step; width < tail; width *= 2) {
        for (size_t from = 0; from + width < tail; from += 2 * width)
            std::inplace_merge(at(from), at(from + width), at(std::min(from + 2 * width, tail)), before);
    }
    if (first > 0)
        std::inplace_merge(order.begin(), at(0), order.end(), before);

    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : order)
        sorted.append(names.at(i));
    names = std::move(sorted);
}

} // namespace tavil::support
