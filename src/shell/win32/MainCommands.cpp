// The main window's commands: routing WM_COMMAND through the command table,
// applying the enable and check states, the context menu, and what each
// command does.

#include <windows.h>
#include <commctrl.h>

#include "cachelist/CacheItem.h"
#include "cachelist/win32/CopySelectedCacheFiles.h"
#include "itemlist/win32/ColumnSettingsDialog.h"
#include "shell/AppState.h"
#include "shell/CommandTable.h"
#include "shell/WebAddress.h"
#include "shell/win32/AboutDialog.h"
#include "shell/win32/AdvancedOptionsDialog.h"
#include "shell/win32/MainWindow.h"
#include "shell/win32/PropertiesDialog.h"
#include "shell/win32/ReportCommands.h"
#include "ui/win32/WindowUtilities.h"

namespace {

const CommandHandler kHandlers[] = {
    {IDM_SAVE_SELECTED, &MainWindow::SaveSelected},
    {IDM_EXIT, &MainWindow::Exit},
    {IDM_ABOUT, &MainWindow::About},
    {IDM_REFRESH, &MainWindow::Refresh},
    {IDM_SHOW_GRID_LINES, &MainWindow::ToggleGridLines},
    {IDM_HTML_REPORT_ALL, &MainWindow::HtmlReportAll},
    {IDM_SELECT_ALL, &MainWindow::SelectAll},
    {IDM_COPY_SELECTED, &MainWindow::CopySelected},
    {IDM_PROPERTIES, &MainWindow::Properties},
    {IDM_HTML_REPORT_SELECTED, &MainWindow::HtmlReportSelected},
    {IDM_CHOOSE_COLUMNS, &MainWindow::ChooseColumns},
    {IDM_AUTO_SIZE_COLUMNS, &MainWindow::AutoSizeColumns},
    {IDM_FIND, &MainWindow::Find},
    {IDM_DESELECT_ALL, &MainWindow::DeselectAll},
    {IDM_SHOW_TOOLTIPS, &MainWindow::ToggleTooltips},
    {IDM_SHOW_TIME_IN_GMT, &MainWindow::ToggleTimeInGmt},
    {IDM_COPY_CACHE_FILES, &MainWindow::CopyCacheFiles},
    {IDM_OPEN_LINK, &MainWindow::OpenLink},
    {IDM_ADVANCED_OPTIONS, &MainWindow::AdvancedOptions},
};

void OpenThroughShell(HWND owner, const char16_t* target) { OpenWithShell(owner, target); }

}  // namespace

MainWindow::ShellOpener MainWindow::shellOpener = &OpenThroughShell;

const CommandHandler* FindCommandHandler(std::int32_t id) {
    for (const CommandHandler& handler : kHandlers)
        if (handler.id == id) return &handler;
    return nullptr;
}

void MainWindow::OnCommand(UINT notificationCode, WPARAM wParam, LPARAM) {
    // 0: a menu item or toolbar button; 1: an accelerator. Anything else is a
    // control's notification.
    if (notificationCode > 1) return;
    if (const CommandHandler* handler = FindCommandHandler(LOWORD(wParam))) (this->*handler->run)();
}

// ---------------------------------------------------------------- states

void MainWindow::UpdateCommandStates(HMENU popup) {
    CommandSnapshot snapshot;
    snapshot.rows = app.list.RowCount();
    snapshot.selected = app.list.SelectedCount();
    snapshot.loading = load.Running();
    snapshot.showGridLines = app.options.showGridLines;
    snapshot.showInfoTip = app.options.showInfoTip;
    snapshot.showTimeInGmt = app.options.showTimeInGmt;
    // While the loading menu is on the window its bar has no pop-ups, and
    // the menu part does nothing; the window updates again after the load.
    HMENU bar = GetMenu(window);
    for (const CommandState& state : CommandStates(snapshot)) {
        HMENU menu = state.kind == CommandState::Enable && popup ? popup : GetSubMenu(bar, state.menuPosition);
        if (state.kind == CommandState::Check) {
            if (menu) CheckMenuItem(menu, UINT(state.id), MF_BYCOMMAND | (state.on ? MF_CHECKED : MF_UNCHECKED));
            continue;
        }
        if (menu) EnableMenuItem(menu, UINT(state.id), MF_BYCOMMAND | (state.on ? MF_ENABLED : MF_GRAYED));
        if (state.button && toolbar) {
            const auto buttonState = LRESULT(SendMessageW(toolbar, TB_GETSTATE, WPARAM(state.id), 0));
            if (buttonState == -1) continue;   // no such button
            const auto wanted = state.on ? (buttonState | TBSTATE_ENABLED) : (buttonState & ~LRESULT(TBSTATE_ENABLED));
            SendMessageW(toolbar, TB_SETSTATE, WPARAM(state.id), MAKELPARAM(WORD(wanted), 0));
        }
    }
}

void MainWindow::ShowContextMenu() {
    POINT at{};
    GetCursorPos(&at);
    HMENU popup = GetSubMenu(contextMenu, 0);
    if (!popup) return;
    UpdateCommandStates(popup);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
}

// ---------------------------------------------------------------- commands

void MainWindow::SaveSelected() { SaveSelectedItems(*this); }
void MainWindow::Exit() { SendMessageW(window, WM_CLOSE, 0, 0); }
void MainWindow::About() {
    AboutDialog about;
    about.ShowModal(IDD_ABOUT, window);
    listControl.Focus();
}
void MainWindow::Refresh() { PostMessageW(window, UM_RELOAD, 0, 0); }

void MainWindow::ToggleGridLines() {
    app.options.showGridLines = app.options.showGridLines ? 0 : 1;
    UpdateCommandStates(nullptr);
    listControl.ApplyViewOptions(app.options);
}

void MainWindow::HtmlReportAll() { MakeHtmlReport(*this, false); }
void MainWindow::SelectAll() { app.list.SelectAll(); }
void MainWindow::CopySelected() { CopySelectedItems(*this); }

void MainWindow::Properties() {
    if (const ListItem* item = app.list.SingleSelectedItem()) {
        PropertiesDialog dialog(*item, app.list, 1, 4);
        dialog.ShowModal(IDD_PROPERTIES, window);
    }
    listControl.Focus();
}

void MainWindow::HtmlReportSelected() { MakeHtmlReport(*this, true); }
void MainWindow::ChooseColumns() { RunColumnSettings(app.list.columns, app.list.columnCount, window, listView); }
void MainWindow::AutoSizeColumns() { listControl.AutoSizeColumns(); }
void MainWindow::Find() { finder.Open(window); }
void MainWindow::DeselectAll() { app.list.DeselectAll(); }

void MainWindow::ToggleTooltips() {
    app.options.showInfoTip = app.options.showInfoTip ? 0 : 1;
    UpdateCommandStates(nullptr);
    listControl.ApplyViewOptions(app.options);
}

void MainWindow::ToggleTimeInGmt() {
    app.options.showTimeInGmt = app.options.showTimeInGmt ? 0 : 1;
    UpdateCommandStates(nullptr);
    app.list.RefreshAllRowTexts();   // the time columns in the other zone
}

void MainWindow::CopyCacheFiles() {
    if (CopySelectedCacheFiles(window, app.list, app.options.copy, app.options.cacheDbFilename)) listControl.Focus();
}

void MainWindow::OpenLink() {
    if (const auto* item = static_cast<const CacheItem*>(app.list.SingleSelectedItem())) {
        // Only a web address goes to the shell: a cached "file:" path or
        // program name must never start anything.
        const char16_t* url = app.list.UrlText(*item);
        if (IsWebAddress(url)) shellOpener(window, url);
    }
    listControl.Focus();
}

void MainWindow::AdvancedOptions() {
    AdvancedOptionsDialog options(app.options);
    if (!options.DoModal(window)) return;
    options.CopyTo(app.options);
    PostMessageW(window, UM_RELOAD, 0, 0);
}

