#pragma once

#include <QString>

#include <array>

namespace tavil::engine {

// The operation tabs of the main window, in the strip's order.
enum class Tab { AddNum, Kaku, Edit, Conv, TimeStamp, Attribute, Import, Copy, Other };

// One tab: what the strip shows and whether a walk of the sub-folders
// repeats its operation in every folder (the sub-folder box shows only for
// those; the others work on one list, never on a folder tree).
struct TabInfo {
    Tab tab;
    const char16_t* caption; // the tab's identity: the run and the tab handler compare it
    const char* key;         // the strip's key of the tab
    const char16_t* toolTip;
    bool walked;
};

// The eight tabs, entry i being the strip's tab i and Tab(i).
const std::array<TabInfo, 8>& tabTable();
// Tab::Other has no entry: its caption is empty and it is never walked.
const TabInfo& tabInfo(Tab tab);

QString tabCaption(Tab tab);               // "連番付加", "拡張子", ...; "" for Tab::Other
Tab tabFromCaption(const QString& caption); // Tab::Other for any other text

} // namespace tavil::engine
