/*
 * Keeps the eight operation tabs in one constant table whose entry i describes Tab(i), and checks
 * that order when the program is compiled. Because of that order, lookups by Tab index the array
 * directly. Values past the table, Tab::Other among them, fall back to an empty entry, and
 * captions turn back into a Tab by a linear search.
 */
#include "engine/tabs.h"

namespace tavil::engine {

namespace {

constexpr std::array<TabInfo, 8> kTabs = {{
    {Tab::AddNum, u"連番付加", "tabNum", u"様々な形で連番を付加します", false},
    {Tab::Kaku, u"拡張子", "tabExp", u"拡張子を統一します", true},
    {Tab::Edit, u"編集", "tabEdit", u"特定文字の追加等を行います", true},
    {Tab::Conv, u"a<->A", "tabConv", u"大・小文字を統一します", true},
    {Tab::TimeStamp, u"ﾀｲﾑｽﾀﾝﾌﾟ", "tabTime", u"ﾀｲﾑｽﾀﾝﾌﾟを統一します", true},
    {Tab::Attribute, u"属性", "tabZoku", u"属性を統一します", true},
    {Tab::Import, u"ｲﾝﾎﾟｰﾄ", "tabInport", u"ﾃｷｽﾄﾌｧｲﾙからﾌｧｲﾙ名を取り込みます", false},
    {Tab::Copy, u"ｺﾋﾟｰ", "tabFileCopy", u"ﾌｧｲﾙのｺﾋﾟｰを行います", false},
}};

// Runs at compile time: the static_assert below stops the build if any entry gets out of step with
// the enum, and tabInfo's direct indexing relies on that order.
constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        if (kTabs[i].tab != static_cast<Tab>(i))
            return false;
    return true;
}
static_assert(inEnumOrder(), "the table is indexed by Tab");

// Returned for Tab::Other (index 8, one past the table): empty caption, key and tool tip, and
// never walked.
constexpr TabInfo kOther = {Tab::Other, u"", "", u"", false};

} // namespace

const std::array<TabInfo, 8>& tabTable()
{
    return kTabs;
}

const TabInfo& tabInfo(Tab tab)
{
    const auto i = static_cast<std::size_t>(tab);
    return i < kTabs.size() ? kTabs[i] : kOther;
}

QString tabCaption(Tab tab)
{
    return tab == Tab::Other ? QString() : QString::fromUtf16(tabInfo(tab).caption);
}

// Every caption in the table is non-empty, so an empty caption matches nothing and gives
// Tab::Other.
Tab tabFromCaption(const QString& caption)
{
    for (const TabInfo& info : kTabs)
        if (caption == QString::fromUtf16(info.caption))
            return info.tab;
    return Tab::Other;
}

} // namespace tavil::engine
