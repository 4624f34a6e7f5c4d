/*
 * Keeps the import tab's five fixed separators in one constant table, handed out whole or as their
 * names in table order.
 */
#include "mainwin/separators.h"

namespace tavil::mainwin {

namespace {
constexpr std::array<FixedSeparator, 5> kFixed = {{
    {u"改行", true, u"\r\n"},
    {u"ﾀﾌﾞ", false, u"\t"},
    {u"ｺﾛﾝ", false, u":"},
    {u"ｾﾐｺﾛﾝ", false, u";"},
    {u"ｶﾝﾏ", false, u","},
}};
} // namespace

const std::array<FixedSeparator, 5>& fixedSeparators()
{
    return kFixed;
}

QStringList fixedSeparatorNames()
{
    QStringList names;
    // Names keep the table's order, so a name's index is its entry's index.
    for (const FixedSeparator& s : kFixed)
        names.append(QString::fromUtf16(s.name));
    return names;
}

} // namespace tavil::mainwin
