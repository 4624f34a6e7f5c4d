#include "platform/cp932.h"

#include "platform/fsname.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>

namespace tavil::platform {

namespace {

// Qt hands this name to ICU, whose converter for it is code page 932 with
// the Microsoft extensions (NEC and IBM rows, ～ as U+FF5E).
constexpr char kCp932[] = "windows-932";

// Calls f(index, characterView) for every character, a surrogate pair being
// one.
template <typename F>
void forEachCharacter(const QString& text, F f)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = charLengthAt(text, i);
        f(i, QStringView(text).mid(i, n));
        i += n;
    }
}

// One converter for a whole text, asked one character at a time, so that a
// character the code page lacks is told apart from the others and written
// "?", as the system writes it (the converter's own substitute is two
// bytes). Opening a converter costs far more than a character, so one serves
// every character: a path of letters the code page lacks (Hangul, accented
// Latin) is measured as fast as one of kanji.
class Encoder {
public:
    Encoder()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(kCp932, &status);
        if (U_FAILURE(status)) {
            m_converter = nullptr;
            return;
        }
        ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    ~Encoder()
    {
        if (m_converter)
            ucnv_close(m_converter);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Appends the bytes of one character (one unit, or a surrogate pair).
    void append(QStringView ch, QByteArray& out)
    {
        char bytes[8];
        UErrorCode status = U_ZERO_ERROR;
        // Each call starts afresh: a failure leaves nothing behind.
        const int32_t n = m_converter ? ucnv_fromUChars(m_converter, bytes, sizeof bytes, ch.utf16(),
                                                        int32_t(ch.size()), &status)
                                      : 0;
        if (m_converter && U_SUCCESS(status) && n > 0)
            out.append(bytes, n);
        else
            out.append('?');
    }

private:
    UConverter* m_converter = nullptr;
};

QByteArray encode(const QString& text)
{
    Encoder encoder;
    QByteArray out;
    out.reserve(text.size() * 2);
    forEachCharacter(text, [&](qsizetype, QStringView ch) { encoder.append(ch, out); });
    return out;
}

} // namespace

int cp932ByteWidth(const QString& text)
{
    return int(encode(text).size());
}

QList<int> cp932CharacterWidths(const QString& text)
{
    QList<int> widths(text.size(), 0);
    Encoder encoder;
    QByteArray bytes;
    forEachCharacter(text, [&](qsizetype i, QStringView ch) {
        bytes.clear();
        encoder.append(ch, bytes);
        widths[i] = int(bytes.size());
    });
    return widths;
}

QByteArray encodeCp932(const QString& text)
{
    return encode(text);
}

std::optional<QString> decodeCp932(const QByteArray& bytes)
{
    QStringDecoder decoder(kCp932, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace tavil::platform
