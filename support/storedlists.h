#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavil::platform {
class SettingsStore;
}

namespace tavil::support::Module1 {

// Stored lists. Capacities: folder shortcuts 10, input histories 30.
inline constexpr int kDirCapacity = 10;
inline constexpr int kHistoryCapacity = 30;

// Adds a folder to the shortcuts ("Dir"/"Dir"); a folder already there keeps
// its place. showItem(i, caption) refreshes menu item i.
void AddDirHistory(platform::SettingsStore& store, const QString& folder,
                   const std::function<void(int index, const QString& caption)>& showItem);
// Input histories. The pattern history drops one closing ";" from text (the
// caller's text too); pattern and extension are not stored when the box
// already lists them.
void AddPattHistory(platform::SettingsStore& store, QString& text, const QStringList& boxItems);
void AddExpHistory(platform::SettingsStore& store, const QString& text, const QStringList& boxItems);
void AddNameHistory(platform::SettingsStore& store, const QString& text);
void AddEditHistory(platform::SettingsStore& store, const QString& text);

// A stored list's entries, index 0 (oldest) first; the count is clamped to
// capacity and a count that is not a number reads as 0.
QStringList ReadStoredList(platform::SettingsStore& store, const QString& section,
                           const QString& prefix, int capacity);

} // namespace tavil::support::Module1
