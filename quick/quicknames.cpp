/*
 * Pure string helpers for the Quick window that read and write no files or shared state. They
 * check names for refused characters, build new extensions and replaced names, and split paths
 * into folder and name. They also write the numbered menu prompt for each mode and map the typed
 * answer back to an action with the same numbering. startsInQuickWindow decides from the
 * command-line arguments whether the program opens in the Quick window.
 */
#include "quick/quicknames.h"

#include "support/charcount.h"

namespace tavil::quick {

// True as soon as any character is in kRefusedCharacters; empty text gives false.
bool hasRefusedCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (kRefusedCharacters.contains(c))
            return true;
    }
    return false;
}

QString dottedExtension(const QString& answer)
{
    // "txt" becomes ".txt" and ".txt" stays as it is; an empty answer stays empty, so no dot is
    // added.
    if (answer.isEmpty() || answer.startsWith(u'.'))
        return answer;
    return u'.' + answer;
}

QString pathWithExtension(const QString& path, const QString& dottedExtension)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    // The search starts after the last slash, so dots in folder names are ignored. The first dot
    // of the name starts the extension: "/a/b.tar.gz" with ".zip" gives "/a/b.zip". A name with no
    // dot just gets the extension appended.
    const qsizetype dot = path.indexOf(u'.', nameStart);
    return (dot < 0 ? path : path.left(dot)) + dottedExtension;
}

QString replacedName(const QString& name, const QString& search, const QString& replacement,
                     bool filesMode)
{
    // In files mode only the text before the first dot is searched: in "a.b.txt" only "a" is. In
    // folders mode the whole name is searched.
    const qsizetype dot = filesMode ? name.indexOf(u'.') : -1;
    if (dot < 0) {
        QString whole = name;
        support::Module1::ReplaceStr(whole, search, replacement);
        return whole;
    }
    QString base = name.left(dot);
    support::Module1::ReplaceStr(base, search, replacement);
    return base + name.mid(dot);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path with no slash is returned whole rather than as an empty folder.
    return slash < 0 ? path : path.left(slash + 1);
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString menuPrompt(QuickMode mode)
{
    // The numbers listed for each mode must stay in step with menuAction.
    QStringList lines{QStringLiteral(u"番号を入力して下さい"), QString()};
    switch (mode) {
    case QuickMode::Files:
        lines << QStringLiteral(u"    1： 拡張子を変更する") << QStringLiteral(u"    2： ファイル名を置換する")
              << QStringLiteral(u"    3： Quick Formを閉じてTavilを起動する");
        break;
    case QuickMode::Folders:
        lines << QStringLiteral(u"    1：フォルダ名を置換する") << QStringLiteral(u"    2： Quick Formを閉じてTavilを起動する");
        break;
    case QuickMode::Delete:
        lines << QStringLiteral(u"    1：条件にあったファイルを削除する")
              << QStringLiteral(u"    2： Quick Formを閉じてTavilを起動する");
        break;
    }
    return lines.join(QStringLiteral("\r\n"));
}

namespace {

// 1, 2 or 3 for "1" or "１" and so on; 0 for any other text.
int choiceNumber(const QString& answer)
{
    // Only a single character counts, so "12" or " 1" gives 0.
    if (answer.size() != 1)
        return 0;
    const char16_t c = answer.at(0).unicode();
    if (c >= u'1' && c <= u'3')
        return c - u'0';
    // Full-width digits are accepted: "２" minus "０" gives 2.
    if (c >= u'１' && c <= u'３')
        return c - u'０';
    return 0;
}

} // namespace

MenuAction menuAction(QuickMode mode, const QString& answer)
{
    const int n = choiceNumber(answer);
    switch (mode) {
    case QuickMode::Files:
        return n == 1 ? MenuAction::ChangeExtension
             : n == 2 ? MenuAction::Replace
             : n == 3 ? MenuAction::OpenMain
                      : MenuAction::None;
    case QuickMode::Folders:
        // In folders and delete mode "3" maps to no action.
        return n == 1 ? MenuAction::Replace : n == 2 ? MenuAction::OpenMain : MenuAction::None;
    case QuickMode::Delete:
        return n == 1 ? MenuAction::Delete : n == 2 ? MenuAction::OpenMain : MenuAction::None;
    }
    return MenuAction::None;
}

bool startsInQuickWindow(const QStringList& arguments)
{
    // The program name is skipped and the remaining arguments are joined with spaces. Any
    // arguments other than exactly "-p" open the Quick window, so "-p x" does.
    const QString commandLine = arguments.mid(1).join(u' ');
    return !commandLine.isEmpty() && commandLine != QStringLiteral("-p");
}

} // namespace tavil::quick
