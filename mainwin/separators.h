#pragma once

#include <QStringList>

#include <array>

namespace tavil::mainwin {

// The separators of an imported name list that the import tab always offers,
// by name, before the user's own (each of which stands for its own text).
struct FixedSeparator {
    const char16_t* name; // as Combo3 shows it
    bool lineMode;        // one name per line
    const char16_t* text; // the separator of character mode
};
const std::array<FixedSeparator, 5>& fixedSeparators();
QStringList fixedSeparatorNames(); // "改行", "ﾀﾌﾞ", "ｺﾛﾝ", "ｾﾐｺﾛﾝ", "ｶﾝﾏ"

} // namespace tavil::mainwin
