#include "mainwin/importtext.h"

#include "mainwin/separators.h"
#include "platform/cp932.h"
#include "platform/fsname.h"
#include "platform/linuxsys.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace tavil::mainwin::importtext {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kStepEvery = 100;

ReadResult failureOf(int sysErrno)
{
    switch (sysErrno) {
    case ENOENT:
    case ENOTDIR:
        return {ReadFailure::Missing, sysErrno};
    case EACCES:
    case EPERM:
        return {ReadFailure::Denied, sysErrno};
    case EISDIR:
        return {ReadFailure::Folder, sysErrno};
    default:
        return {ReadFailure::Failed, sysErrno};
    }
}

void trimLineBreaks(QString* item)
{
    for (;;) {
        if (item->startsWith(kCrLf))
            item->remove(0, 2);
        else if (item->endsWith(kCrLf))
            item->chop(2);
        else
            return;
    }
}

// Where the quoted text opened by a double quote at from ends (the index of
// its closing quote), a doubled quote inside being one quote: -1 when no
// quote opens at from, or none closes it. An opening quote that never
// closes is a character of the name, so a stray quote can't swallow the
// rest of the list.
qsizetype closingQuote(QStringView text, qsizetype from)
{
    if (from >= text.size() || text.at(from) != u'"')
        return -1;
    for (qsizetype k = from + 1;;) {
        k = text.indexOf(u'"', k);
        if (k < 0)
            return -1;
        if (k + 1 < text.size() && text.at(k + 1) == u'"') {
            k += 2;
            continue;
        }
        return k;
    }
}

// A name wholly inside double quotes, as a spreadsheet writes a cell that
// holds a separator or a quote: the quotes go and each doubled quote inside
// is one. Any other name stays as it is.
QString unquoted(const QString& item)
{
    if (item.size() < 2 || closingQuote(item, 0) != item.size() - 1)
        return item;
    QString inner = item.mid(1, item.size() - 2);
    inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

} // namespace

ReadResult readFile(const QString& path, QByteArray* out, const std::function<void()>& afterBatch)
{
    out->clear();
    QByteArray bytes;
    if (!platform::nameToBytes(path, &bytes) || bytes.isEmpty())
        return {ReadFailure::Missing, ENOENT};
    bool notAFile = false;
    if (const int e = platform::lfs::readWholeFile(bytes, out, afterBatch, &notAFile))
        return notAFile ? ReadResult{ReadFailure::NotAFile, 0} : failureOf(e);
    return {};
}

std::optional<QString> decode(const QByteArray& bytes)
{
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = marked ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    if (marked)
        return std::nullopt;
    return platform::decodeCp932(bytes);
}

QString joinLines(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out += QStringView(text).mid(start, i - start);
            out += kCrLf;
            i += (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) {
        out += QStringView(text).mid(start);
        out += kCrLf;
    }
    return out;
}

Separator separatorFor(const QString& comboText)
{
    for (const FixedSeparator& fixed : fixedSeparators())
        if (comboText == QStringView(fixed.name))
            return {fixed.lineMode, QString::fromUtf16(fixed.text)};
    return {false, comboText};
}

QStringList split(const QString& joined, const Separator& separator, const std::function<void(qsizetype)>& step)
{
    QStringList names;
    const qsizetype n = joined.size();
    const QStringView text(joined);
    qsizetype nextStep = kStepEvery;
    const auto stepTo = [&](qsizetype i) {
        while (step && i >= nextStep) {
            step(nextStep);
            nextStep += kStepEvery;
        }
    };

    // An empty separator never matches: the whole text is one name.
    const QString& sep = separator.text;
    const qsizetype width = sep.size();
    QString item;
    bool atItemStart = true;
    qsizetype i = 0;
    while (i < n) {
        if (atItemStart) {
            atItemStart = false;
            // Line breaks before a name are trimmed away: a quote after them
            // still opens it.
            qsizetype q = i;
            if (!separator.lineMode) {
                while (text.mid(q).startsWith(kCrLf))
                    q += 2;
            }
            if (const qsizetype close = closingQuote(text, q); close >= 0) {
                item += text.mid(i, close + 1 - i);
                i = close + 1;
                continue;
            }
        }
        const qsizetype found = width > 0 ? joined.indexOf(sep, i) : -1;
        const qsizetype end = found < 0 ? n : found;
        item += text.mid(i, end - i);
        if (found < 0) {
            i = n;
            break;
        }
        if (separator.lineMode) {
            if (!item.isEmpty())
                names.append(unquoted(item));
        } else if (!item.isEmpty()) {
            trimLineBreaks(&item);
            names.append(unquoted(item));
        }
        item.clear();
        atItemStart = true;
        i = found + width;
        stepTo(i);
    }
    stepTo(n);
    // The emptiness test comes before the trim: a last piece of nothing but
    // line breaks is kept, as an empty name.
    if (!item.isEmpty()) {
        if (!separator.lineMode)
            trimLineBreaks(&item);
        names.append(unquoted(item));
    }
    return names;
}

} // namespace tavil::mainwin::importtext
