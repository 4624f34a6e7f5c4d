#pragma once

#include "support/settingsschema.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QDialog;
class QMainWindow;
class QMenu;
class QPoint;

namespace tavil::platform {
struct Services;
}

namespace tavil::mainwin {

class FileBrowser;
class SelectedLists;
class StatusArea;
class TabPages;
using platform::Services;

// The main window's Settings and Help menus and the folder popup on Dir1
// with the folder shortcuts. The menus are the window's (the Settings menu
// after the File menu, then Help); every entry carries its name as object
// name ("mnuSetSort", "mnuPopup2Short(3)").
//
// Form1 owns this object (it is not a child of the window); the menus are
// children of the window.
class MainMenus final : public QObject {
    Q_OBJECT
public:
    // The pieces of the window the entries act on.
    struct Pieces {
        FileBrowser& browser;
        SelectedLists& lists;
        TabPages& tabs;
        StatusArea& status;
    };
    // How the window runs a modal dialog and the folder popup (tests put
    // their own in their place), and takes the options dialog's flags.
    struct Hooks {
        std::function<int(QDialog& dialog)> execModal;
        std::function<void(QMenu* menu, const QPoint& globalPos)> execPopup;
        std::function<void(const support::settings::OptionFlags& flags)> setOptions;
    };

    MainMenus(QMainWindow* window, Services& services, Pieces pieces, Hooks hooks);

    // Start-up: the folder shortcuts and the check marks of the Settings
    // menu. An empty count of the shortcuts is the one stored value that
    // the start-up repairs: "0" is written to it.
    void loadSettings();
    // A run's lock: the Settings menu's entries rewrite the lists a run
    // works from.
    void setRunLocked(bool locked);

signals:
    // The list editor's OK rebuilt the boxes that offer a stored list.
    void storedListEdited();
    // "ﾊﾞｰｼﾞｮﾝ情報(&A)...": the About box is the window's.
    void aboutRequested();

private:
    void build();
    void wire();
    void showShortcuts(const QStringList& folders);
    void showFolderPopup(const QPoint& globalPos);
    void mnuSetMove_Click();
    void mnuSetVisHidden_Click();
    void mnuSetVisSystem_Click();
    void mnuSetSort_Click();
    void openListEditor(int mode); // a Form3::Mode
    void mnuHelpHelp_Click();
    void mnuHelpSerch_Click();
    void mnuHelpWhats_Click();
    void mnuHelpWebsite_Click();
    void mnuPopup2Reg_Click();
    void mnuPopup2MKDir_Click();
    void mnuPopup2MKNumDir_Click();
    void mnuPopup2Short_Click(int index);

    friend class MenuOptions;

    QMainWindow* m_window;
    Services& m_services;
    Pieces m_pieces;
    Hooks m_hooks;

    QMenu* mnuSet = nullptr;
    QAction* mnuSetMove = nullptr;      // the options dialog
    QMenu* mnuSetVis = nullptr;         // "ﾌｧｲﾙの表示(&F)"
    QAction* mnuSetVisHidden = nullptr; // checked: hidden files are listed
    QAction* mnuSetVisSystem = nullptr; // checked: system files are listed
    QAction* mnuSetSort = nullptr;      // checked: the sorted list is in use
    QAction* mnuSetPat = nullptr;       // the list editor with one of its lists
    QAction* mnuSetShort = nullptr;
    QAction* mnuSetKaku = nullptr;      // kaku(chōshi): the extensions
    QAction* mnuSetDiv = nullptr;       // the import separators
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpHelp = nullptr;     // the manual's contents
    QAction* mnuHelpSerch = nullptr;    // the manual's index of topics
    QAction* mnuHelpWhats = nullptr;    // What's This mode
    QAction* mnuHelpWebsite = nullptr;  // the program's web page
    QAction* mnuHelpVer = nullptr;      // the About box
    // The folder popup on Dir1's right button.
    QMenu* mnuPopup2 = nullptr;
    QAction* mnuPopup2Reg = nullptr;      // the open folder becomes a shortcut
    QMenu* mnuPopup2Create = nullptr;     // "新規作成(&N)"
    QAction* mnuPopup2MKDir = nullptr;    // a new folder
    QAction* mnuPopup2MKNumDir = nullptr; // numbered folders (Form5)
    QAction* mnuPopup2Bar1 = nullptr;
    // The folder shortcuts (section Dir): entry i shows shortcut i, visible
    // only while it holds a folder; the folder itself is the entry's data.
    std::array<QAction*, 10> mnuPopup2Short{};
};

} // namespace tavil::mainwin
