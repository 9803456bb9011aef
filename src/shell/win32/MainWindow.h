#pragma once
// MainWindow: the program's one top-level window. A frame with the menu bar,
// a flat toolbar, the report-style list of the cache items and a two-part
// status bar (the item count, and a link). It shows the run's AppState: the
// options, the item list and the command line stay there, the window keeps
// what only a window has (its controls, menus and fonts) and the loading mode.
//
// A load runs inside the message handling of UM_RELOAD and pumps messages
// while it reads, so any message can reach the window in the middle of it:
// the load session (`load`, shell/win32/LoadSession.h) says what waits, what
// is dropped and what stops the load, and WindowProc asks it first. The
// loading mode ends on every way out of a load (LoadingModeScope): a fault
// inside the load is caught around the load itself, the window goes on with
// the rows read so far and the database is closed. Every other message is
// answered in one place: a case of WindowProc or one of the handler slots.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Limits.h"
#include "itemlist/win32/FindDialog.h"
#include "itemlist/win32/ItemListControl.h"
#include "shell/win32/DetailsPane.h"
#include "shell/win32/LoadSession.h"
#include "window/win32/FrameWindow.h"

class AppState;
class MainWindow;

// Private messages the window posts to itself.
constexpr UINT UM_SELECTION_CHANGED = 0x402;   // selection changes, at most one queued
constexpr UINT UM_RELOAD = 0x415;              // (re)load the cache database
constexpr UINT UM_SHOW_ADVANCED = 0x418;       // no database found: ask for one
constexpr UINT UM_FOCUS_LIST = 0x428;          // the window was activated
constexpr UINT UM_RUN_HELD = 0x429;            // run the next command held during a load

class MainWindow : public FrameWindow {
public:
    // Nothing is created yet: the object exists also in runs without a window.
    explicit MainWindow(AppState& app);
    ~MainWindow() override;

    // Slot 0: the load session's look, the message table, the find dialog's
    // requests, then Dispatch.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Slot 1: the command table (shell/win32/CommandTable.h).
    void OnCommand(UINT notificationCode, WPARAM wParam, LPARAM lParam) override;
    // Slot 2: status-bar link, toolbar tips, the list's questions (its
    // view answers them) and its clicks and selection.
    LRESULT OnNotify(WPARAM wParam, NMHDR* header) override;
    // Slot 3: WM_DESTROY and WM_QUERYENDSESSION: the end of the run (once).
    void OnDestroy() override;
    // Slot 4: lays out toolbar, list and status bar.
    void OnSize() override;
    // Slot 5: menus, controls, settings, the database path, the first load.
    void OnCreate() override;

    // Registers the window class and creates the window (OnCreate runs
    // inside). False when either fails.
    bool Create();

    // Empties the list and loads the cache database into it, in the loading
    // mode. A fault inside the load shows the exception dialog; with Continue
    // the list shows the rows read before it, the status bar says the load
    // was cut short, and the database is closed.
    void ReloadList();
    void EnterLoadingMode();
    void LeaveLoadingMode();

    // Enables, grays and checks the commands as the list and the options say
    // (shell/win32/CommandTable.h): in `popup` when given, else in the menu
    // bar; and the toolbar's buttons.
    void UpdateCommandStates(HMENU popup);
    // The list's pop-up menu at the mouse position.
    void ShowContextMenu();

    // The commands, each run by its row of the command table
    // (shell/win32/CommandTable.h; defined in shell/win32/MainCommands.cpp).
    void SaveSelected();
    void Exit();
    void About();
    void Refresh();
    void ToggleGridLines();
    void HtmlReportAll();
    void SelectAll();
    void CopySelected();
    void Properties();
    void HtmlReportSelected();
    void ChooseColumns();
    void AutoSizeColumns();
    void Find();
    void DeselectAll();
    void ToggleTooltips();
    void ToggleTimeInGmt();
    void ToggleDetailsPane();
    // Loads read every row the files hold (AppOptions::recoverDeletedRows), or only those SQLite shows: reloads.
    void ToggleRecoverDeletedRows();
    void CopyCacheFiles();
    void OpenLink();
    void AdvancedOptions();
    void SaveEvidenceRecord();

    // The item count and selection in the status bar, followed by why the
    // last load could not read the database when it could not, or else by
    // what it set aside (a side file that is no regular file).
    void ShowListStatus();

    // The window title for the loaded database: "Drovemark  -  <path>".
    std::u16string TitleText() const;

    // How the window hands an address or a file to the shell to open
    // (OpenWithShell); a test seam, so that tests see what would be opened
    // without starting anything.
    using ShellOpener = void (*)(HWND owner, const char16_t* target);
    static ShellOpener shellOpener;

    // ------------------------------------------------------------ fields
    HMENU contextMenu = nullptr;              // menu 104, the list's pop-up
    std::int32_t statusUpdatePending = 0;     // a UM_SELECTION_CHANGED is queued
    // The temporary HTML report; shorter than MAX_PATH, so that the shell can
    // open it; empty when no folder gives such a path.
    char16_t reportPath[limits::kShortPathChars] = {};
    std::u16string linkCaption;               // drawn in the status bar's second part
    HFONT linkFont = nullptr;
    UINT findMessage = 0;                     // the registered find-dialog message
    std::int32_t loadsDone = 0;               // loads that have run to their end or were stopped
    HMENU stopMenu = nullptr;                 // menu 109, the bar while loading
    HIMAGELIST toolbarImages = nullptr;       // the toolbar's buttons, released at WM_DESTROY
    HWND listView = nullptr;
    AppState& app;
    // The view of app.list in listView, and the find dialog's owner.
    ItemListControl listControl;
    FindDialog finder;

    LoadSession load;                         // the loading mode and what waits for it
    DetailsPane detailsPane;                  // below the list when asked for (View, Details Pane)
    // Set once the run's end has run (settings saved, report deleted, quit
    // posted); a second WM_DESTROY or end of session does not save again.
    std::int32_t ended = 0;

private:
    void CreateToolbar();
    void DrawLinkCaption(const DRAWITEMSTRUCT& item);
    void TakeDroppedFile(HDROP drop);
    // After a load: closes, or starts replaying what came during it.
    void RunWhatWaited();
    // Runs the first held command and, once it has returned, asks for the next.
    void RunNextHeld();
    // The find dialog, when open, is enabled exactly when the window is and no load runs.
    void EnableFindDialog();
    // The details pane shows the focused row (none while a load runs).
    void ShowFocusedDetails();
};
