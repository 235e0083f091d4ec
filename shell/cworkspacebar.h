#pragma once
// The workspace: two panes docked at the side of the main window, one behind the other
// as tabs, "SQLite Database" with the object tree under a small toolbar of the tree's
// object commands and Reload, and "Recent File" with the recent-file list. Either pane
// can be torn off into a floating window of its own and docked back beside the other.
// The toolbar's object buttons follow the kind of the tree item last clicked, which the
// main frame hands to the workspace.
#include "shell/cdbtreectrl.h"
#include "shell/crecentfilewnd.h"

#include <QAction>
#include <QDockWidget>
#include <QObject>
#include <QToolBar>

#include <functional>
#include <string>

class CObjectImageList;
class QMainWindow;

inline constexpr wchar_t STR_WORKSPACE_TITLE[] = L"Database Structure space";
inline constexpr wchar_t STR_TAB_DATABASE[] = L"SQLite Database";
inline constexpr wchar_t STR_TAB_RECENT_FILE[] = L"Recent File";
inline constexpr wchar_t STR_TIP_ADD_OBJECT[] = L"Add object.";
inline constexpr wchar_t STR_TIP_DELETE_OBJECT[] = L"Delete object.";
inline constexpr wchar_t STR_TIP_VIEW_SCHEMA[] = L"View object schema.";
inline constexpr wchar_t STR_TIP_VIEW_DATA[] = L"View or edit object data.";
inline constexpr wchar_t STR_TIP_RELOAD[] = L"Reload data file";

// What the workspace asks of the application, handed over when it is made.
struct WorkspaceServices {
    // The object pictures; they outlive the workspace.
    const CObjectImageList& images;
    // The open data window of an object to the front (CTabulonApp::ActivateOpenDocument).
    CDbTreeCtrl::ActivateDocument activateDocument;
    // Whether a database has been opened since the start (CTabulonApp::m_bDatabaseOpen).
    std::function<bool()> databaseOpened;
    // The recent-file list's entries, and the open of a recent file.
    CRecentFileWnd::NextRecentFile nextRecentFile;
    CRecentFileWnd::OpenFile openFile;
    // Reload's open of the file that was open (CTabulonApp::OpenExistingDocumentFile).
    CRecentFileWnd::OpenFile openExistingFile;
};

class CWorkspaceBar : public QObject {
public:
    static constexpr int TOOLBAR_ID = 0xE801;
    static constexpr int ID_ADD_OBJECT = 32795;
    static constexpr int ID_DELETE_OBJECT = 32796;
    static constexpr int ID_VIEW_SCHEMA = 32797;
    static constexpr int ID_VIEW_DATA = 220;
    static constexpr int ID_RELOAD = 32820;

    // Makes both panes, the toolbar, the tree and the filled recent-file list, and docks
    // the panes at the frame's left side, "Recent File" in front; the object buttons are
    // disabled. The frame outlives the workspace.
    CWorkspaceBar(QMainWindow& frame, const WorkspaceServices& services);
    ~CWorkspaceBar() override;

    // The buttons allowed for a tree item of the kind (UM_TREE_SELECTION); any value
    // outside 1 to 10 allows none, and a database that cannot be written no Add or Delete.
    void SetObjectKind(int kind);
    // Brings the tree's pane to the front (after a database was opened).
    void ShowTreeTab();
    // True while the tree can be seen: its pane is in front of the other, or floats.
    bool IsTreeShown() const;
    // Whether either pane is shown; shows or hides both, as the View menu's item does.
    bool IsShown() const;
    void SetShown(bool show);
    // Gives the keyboard to the tree, or to the recent-file list while no database is open.
    void TakeKeyboard();
    // Enables every toolbar button from the tree's being shown, the four flags and
    // whether a database has been opened. Runs whenever one of them changes; a caller
    // that writes the flags or the database-open flag directly calls it afterwards.
    void UpdateCommands();

    // The toolbar's commands.
    void OnAddObject();
    void OnDeleteObject();
    void OnViewSchema();
    void OnViewData();
    void OnReload();

    // The panes come first, so that they outlive the windows inside them.
    QDockWidget m_wndTreePane;
    QDockWidget m_wndRecentPane;
    QWidget m_wndTreeClient; // the toolbar over the tree
    QToolBar m_wndToolBar;
    CDbTreeCtrl m_wndTree;
    CRecentFileWnd m_wndRecentFiles;
    int m_bCanAdd = 0;
    int m_bCanDelete = 0;
    int m_bCanViewSchema = 0;
    int m_bCanViewData = 0;

    QAction* m_pActAdd = nullptr;
    QAction* m_pActDelete = nullptr;
    QAction* m_pActViewSchema = nullptr;
    QAction* m_pActViewData = nullptr;
    QAction* m_pActReload = nullptr;

private:
    std::function<bool()> m_databaseOpened;
    CRecentFileWnd::OpenFile m_openExistingFile;
};
