#include "support/shortenpath.h"

#include "platform/cp932.h"

#include <numeric>

namespace tavil::support::Module1 {

QString ShortenPath(const QString& path, int width)
{
    if (path.size() <= 3)
        return path;
    qsizetype prevSep = path.indexOf(u'/'); // from 0; the folder before it is kept
    if (prevSep < 0)
        return path; // no folder to replace

    // Folders are replaced from the left. The "..." goes where the folder
    // sits in the result (its place in the path moved by the earlier
    // replacements), never at an earlier text that merely equals it: a folder
    // "." or ".." would otherwise eat into a "..." already there.
    const QString dots = QStringLiteral("...");
    // The path is measured once, character by character; the result's width
    // then follows each replacement.
    const QList<int> widths = platform::cp932CharacterWidths(path);
    const auto widthOf = [&widths](qsizetype from, qsizetype n) {
        return std::accumulate(widths.cbegin() + from, widths.cbegin() + from + n, 0);
    };
    const int dotsWidth = platform::cp932ByteWidth(dots);
    QString result = path;
    int resultWidth = widthOf(0, path.size());
    qsizetype shift = 0; // index in result minus index in path
    for (qsizetype i = prevSep + 1; i < path.size(); ++i) {
        if (resultWidth <= width)
            return result;
        if (path[i] != u'/')
            continue;
        const qsizetype segLen = i - prevSep - 1;
        if (segLen > 0) { // "//" holds no folder to shorten
            result.replace(prevSep + 1 + shift, segLen, dots);
            shift += dots.size() - segLen;
            resultWidth += dotsWidth - widthOf(prevSep + 1, segLen);
        }
        prevSep = i;
    }
    return result;
}

} // namespace tavil::support::Module1
