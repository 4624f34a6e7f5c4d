#include "support/kanamarks.h"

#include "support/jamap.h"

#include <string_view>

namespace tavil::support::Module1 {

namespace {

constexpr char16_t kVoicedMark = u'ﾞ';     // U+FF9E
constexpr char16_t kSemiVoicedMark = u'ﾟ'; // U+FF9F

QString lookUp(const QString& letter, std::u16string_view letters, std::u16string_view forms)
{
    if (letter.size() != 1)
        return letter;
    const std::size_t at = letters.find(letter[0].unicode());
    return at == std::u16string_view::npos ? letter : QString(QChar(forms[at]));
}

// One pass: each mark that follows a letter with a form in the table joins
// it. The letter is taken from the pass's input, so a mark after another
// mark, or at the start, stays as it is.
QString joinPass(const QString& input, char16_t mark, QString (*toForm)(const QString&))
{
    QString output;
    output.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] != mark) {
            output.append(input[i]);
            continue;
        }
        if (i > 0) {
            const QString letter(input[i - 1]);
            const QString form = toForm(letter);
            if (form != letter) {
                // The letter was appended one step before: put the form in
                // its place.
                output.chop(1);
                output.append(form);
                continue;
            }
        }
        output.append(input[i]);
    }
    return output;
}

} // namespace

QString ToDakuon(const QString& letter)
{
    return lookUp(letter, kVoicedBase, kVoiced);
}

QString ToHandakuon(const QString& letter)
{
    return lookUp(letter, kSemiVoicedBase, kSemiVoiced);
}

QString JoinKanaMarks(const QString& text)
{
    return joinPass(joinPass(text, kVoicedMark, &ToDakuon), kSemiVoicedMark, &ToHandakuon);
}

} // namespace tavil::support::Module1
