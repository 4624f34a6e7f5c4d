#pragma once

#include <QString>

namespace tavil::support::Module1 {

// Joins full-width katakana followed by a half-width "ﾞ" or "ﾟ" into one
// voiced or semi-voiced letter.
QString JoinKanaMarks(const QString& text);
// Table lookups; the letter itself when the table has no form.
QString ToDakuon(const QString& letter);
QString ToHandakuon(const QString& letter);

} // namespace tavil::support::Module1
