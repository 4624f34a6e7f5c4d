/*
 * Turns names the user gives into the names written on disk, judges a new name before any file is
 * touched, shows a name with its control characters, non-UTF-8 bytes and half characters made
 * visible, and joins folders with names. diskName and checkNewName drop trailing dots and blanks
 * the same way, so a name judged Ok comes out of diskName neither empty, "." nor "..".
 */
#include "platform/names.h"

#include "platform/fsname.h"

namespace tavil::platform {

QString diskName(const QString& name)
{
    qsizetype end = name.size();
    // Example: "a. ." ends at 1 and gives "a"; "..." ends at 0 and gives "".
    while (end > 0 && (name[end - 1] == u'.' || name[end - 1] == u' '))
        --end;
    return name.left(end);
}

NameVerdict checkNewName(QStringView name, const QStringList& userTexts)
{
    // A half character in any user text makes the name Bad, even where the name itself reads
    // whole.
    for (const QString& text : userTexts) {
        if (hasBrokenCharacter(text))
            return NameVerdict::Bad;
    }
    bool surrogates = false;
    for (const QChar c : name) {
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return NameVerdict::Bad;
        // The full scan for a broken character runs only when some surrogate was seen.
        surrogates = surrogates || c.isSurrogate();
    }
    // Half a character (an edit that cut a pair apart) has no bytes on disk.
    if (surrogates && hasBrokenCharacter(name))
        return NameVerdict::Bad;
    // The same trim as diskName, so the verdict matches the name created.
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == u'.' || name[end - 1] == u' '))
        --end;
    const QStringView onDisk = name.left(end);
    if (onDisk.isEmpty() || onDisk == u"." || onDisk == u"..")
        return NameVerdict::LeaveAlone;
    return NameVerdict::Ok;
}

QString visibleName(const QString& name)
{
    const auto hex = [](uint value, int width) {
        return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
    };
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Example: a line feed (0x0A) becomes U+240A, its picture.
        if (c < 0x20) {
            out += QChar(char16_t(0x2400 + c));
        } else if (c == 0x7F) {
            out += QChar(char16_t(0x2421));
        } else if (isEscapedByte(c)) {
            // Example: the byte 0xE9, held as kEscapedByteFirst + 0x69, shows as "\xE9".
            out += QStringLiteral("\\x") + hex(uint(c - kEscapedByteFirst + 0x80), 2);
        } else if (charLengthAt(name, i) == 2) {
            // A whole pair is copied and i steps past its second half, so only lone halves reach
            // the next branch.
            out += name[i];
            out += name[++i];
        } else if (QChar::isSurrogate(c)) {
            out += QStringLiteral("\\u") + hex(c, 4);
        } else {
            out += name[i];
        }
    }
    return out;
}

QString joinPath(const QString& folder, const QString& name)
{
    return withTrailingSeparator(folder) + name;
}

QString withTrailingSeparator(const QString& folder)
{
    if (folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

} // namespace tavil::platform
