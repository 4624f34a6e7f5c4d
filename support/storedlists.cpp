/*
 * Keeps numbered lists in a settings store, where each section holds a count key and entries named
 * by prefix plus index, with 0 the oldest. ReadStoredList reads the clamped count and then that
 * many entries, and every add function starts from it. Folder shortcuts rewrite the whole list and
 * report each item through showItem. The four input histories first repair an empty count and skip
 * empty or already offered texts, then hand the text to addHistory. addHistory moves or appends
 * entries in place and writes the count only when the length changes.
 */
#include "support/storedlists.h"

#include "platform/settingsstore.h"
#include "support/settingsschema.h"

#include <algorithm>
#include <optional>

namespace tavil::support::Module1 {

namespace {

QString entryKey(const QString& prefix, int index)
{
    // Indexes are decimal with no padding: prefix "X" and index 12 give "X12".
    return prefix + QString::number(index);
}

// The stored count: missing or not a number reads as 0, and a count that an
// outside edit pushed past the capacity (or below 0) is held to what the list
// can hold.
int readCount(platform::SettingsStore& store, const QString& section, int capacity)
{
    bool ok = false;
    // trimmed lets a count with surrounding spaces still read as a number; toInt reports failure
    // through ok for empty or non-numeric text.
    const int count = store.read(section, QString::fromLatin1(settings::kCountKey)).trimmed().toInt(&ok);
    return ok ? std::clamp(count, 0, capacity) : 0;
}

void writeCount(platform::SettingsStore& store, const QString& section, int count)
{
    store.write(section, QString::fromLatin1(settings::kCountKey), QString::number(count));
}

// A count stored as an empty text becomes "0" before anything else happens.
void repairEmptyCount(platform::SettingsStore& store, const QString& section)
{
    // Only a key that is present but empty is rewritten; a missing key stays missing.
    const std::optional<QString> stored = store.value(section, QString::fromLatin1(settings::kCountKey));
    if (stored && stored->isEmpty())
        writeCount(store, section, 0);
}

// Adds a text to an input history: a text already held moves to the newest
// end, a new one is appended, dropping the oldest when the history is full.
void addHistory(platform::SettingsStore& store, const QString& section, const QString& prefix,
                const QString& text)
{
    const QStringList entries = ReadStoredList(store, section, prefix, kHistoryCapacity);
    const int count = static_cast<int>(entries.size());
    // Matching is exact and case-sensitive.
    const int match = static_cast<int>(entries.indexOf(text));
    if (match >= 0) {
        if (match == count - 1)
            return; // already the newest
        // Entries after the match slide down one place to close its gap, and the text takes the
        // last slot; the count is unchanged. Example: A,B,C with B added becomes A,C,B.
        for (int j = match; j < count - 1; ++j)
            store.write(section, entryKey(prefix, j), entries[j + 1]);
        store.write(section, entryKey(prefix, count - 1), text);
        return;
    }
    // Below capacity the text takes the next free index: with 5 entries it becomes entry 5 and the
    // count becomes 6.
    if (count < kHistoryCapacity) {
        store.write(section, entryKey(prefix, count), text);
        writeCount(store, section, count + 1);
        return;
    }
    // When full, each entry moves down one, which overwrites entry 0, and the text lands at index
    // 29.
    for (int j = 0; j < kHistoryCapacity - 1; ++j)
        store.write(section, entryKey(prefix, j), entries[j + 1]);
    store.write(section, entryKey(prefix, kHistoryCapacity - 1), text);
    writeCount(store, section, kHistoryCapacity);
}

} // namespace

QStringList ReadStoredList(platform::SettingsStore& store, const QString& section,
                           const QString& prefix, int capacity)
{
    // Keys beyond the clamped count are never read, so they stay in the store unseen.
    const int count = readCount(store, section, capacity);
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries.append(store.read(section, entryKey(prefix, i)));
    return entries;
}

void AddDirHistory(platform::SettingsStore& store, const QString& folder,
                   const std::function<void(int index, const QString& caption)>& showItem)
{
    const QString section = QString::fromLatin1(settings::Dir::Section);
    const QString prefix = QString::fromLatin1(settings::Dir::Prefix);
    QStringList entries = ReadStoredList(store, section, prefix, kDirCapacity);
    // Unlike the input histories, a folder already listed is not moved to the newest end, and
    // nothing is written.
    if (entries.contains(folder))
        return; // a known folder keeps its place

    // At capacity the oldest folder leaves before the new one is appended, so a full list of 10
    // stays at 10.
    if (entries.size() == kDirCapacity)
        entries.removeFirst();
    entries.append(folder);
    // Every entry is rewritten, because dropping the first one shifts all the indexes; showItem,
    // when set, is called for each index in order.
    for (int i = 0; i < entries.size(); ++i) {
        store.write(section, entryKey(prefix, i), entries[i]);
        if (showItem)
            showItem(i, entries[i]);
    }
    writeCount(store, section, static_cast<int>(entries.size()));
}

void AddPattHistory(platform::SettingsStore& store, QString& text, const QStringList& boxItems)
{
    const QString section = QString::fromLatin1(settings::TempPatt::Section);
    // The count is repaired even when text turns out empty or already listed.
    repairEmptyCount(store, section);
    // Only one closing ";" is removed, so "*.txt;;" is stored as "*.txt;". The caller's text
    // changes too, because it is passed by reference.
    if (text.endsWith(u';'))
        text.chop(1);
    // A lone ";" leaves nothing worth offering again.
    if (text.isEmpty() || boxItems.contains(text))
        return;
    addHistory(store, section, QString::fromLatin1(settings::TempPatt::Prefix), text);
}

void AddExpHistory(platform::SettingsStore& store, const QString& text, const QStringList& boxItems)
{
    const QString section = QString::fromLatin1(settings::TempExp::Section);
    repairEmptyCount(store, section);
    // Like the pattern history, this skips texts the box lists, but it keeps any closing ";".
    if (text.isEmpty() || boxItems.contains(text))
        return;
    addHistory(store, section, QString::fromLatin1(settings::TempExp::Prefix), text);
}

void AddNameHistory(platform::SettingsStore& store, const QString& text)
{
    const QString section = QString::fromLatin1(settings::TempName::Section);
    repairEmptyCount(store, section);
    // The name and edit histories check no box; addHistory only moves a repeated text to the
    // newest end.
    if (text.isEmpty())
        return;
    addHistory(store, section, QString::fromLatin1(settings::TempName::Prefix), text);
}

void AddEditHistory(platform::SettingsStore& store, const QString& text)
{
    const QString section = QString::fromLatin1(settings::TempEdit::Section);
    repairEmptyCount(store, section);
    if (text.isEmpty())
        return;
    addHistory(store, section, QString::fromLatin1(settings::TempEdit::Prefix), text);
}

} // namespace tavil::support::Module1
