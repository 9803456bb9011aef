// The main window's commands: routing WM_COMMAND through the command table
// (shell/win32/CommandTable.h), applying the enable and check states, the
// context menu, and what each command does.

#include <windows.h>
#include <commctrl.h>

#include "cachelist/CacheItem.h"
#include "cachelist/win32/CopySelectedCacheFiles.h"
#include "itemlist/win32/ColumnSettingsDialog.h"
#include "shell/AppState.h"
#include "resources/resource.h"
#include "shell/win32/CommandTable.h"
#include "shell/WebAddress.h"
#include "shell/win32/AboutDialog.h"
#include "shell/win32/AdvancedOptionsDialog.h"
#include "shell/win32/MainWindow.h"
#include "shell/win32/PropertiesDialog.h"
#include "shell/win32/ReportCommands.h"
#include "ui/win32/WindowUtilities.h"

namespace {

void OpenThroughShell(HWND owner, const char16_t* target) { OpenWithShell(owner, target); }

}  // namespace

MainWindow::ShellOpener MainWindow::shellOpener = &OpenThroughShell;

void MainWindow::OnCommand(UINT notificationCode, WPARAM wParam, LPARAM) {
    // 0: a menu item or toolbar button; 1: an accelerator. Anything else is a
    // control's notification.
    if (notificationCode > 1) return;
    // Ctrl+C and Ctrl+A in the details pane's text act on the text.
    if (notificationCode == 1 && detailsPane.TakeAccelerator(LOWORD(wParam))) return;
    const Command* command = FindCommand(LOWORD(wParam));
    if (command && command->run) (this->*command->run)();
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
    snapshot.showDetailsPane = app.options.showDetailsPane;
    snapshot.recoverDeletedRows = app.options.recoverDeletedRows;
    // While the loading menu is on the window its bar has no pop-ups, and
    // the menu part does nothing; the window updates again after the load.
    HMENU bar = GetMenu(window);
    // Commands that nothing grays and that show no check mark are left as they are.
    for (std::int32_t i = 0; i < kCommandCount; ++i) {
        const Command& command = kCommands[i];
        const UINT id = UINT(command.id);
        if (command.check != CheckMark::None) {
            const bool on = CheckHolds(command.check, snapshot);
            if (HMENU menu = GetSubMenu(bar, command.menuPosition))
                CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
            continue;
        }
        if (command.rule == EnableRule::Always) continue;
        const bool on = RuleHolds(command.rule, snapshot);
        if (HMENU menu = popup ? popup : GetSubMenu(bar, command.menuPosition))
            EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        if (command.toolbarImage >= 0 && toolbar) {
            const auto buttonState = LRESULT(SendMessageW(toolbar, TB_GETSTATE, WPARAM(id), 0));
            if (buttonState == -1) continue;   // no such button
            const auto wanted = on ? (buttonState | TBSTATE_ENABLED) : (buttonState & ~LRESULT(TBSTATE_ENABLED));
            SendMessageW(toolbar, TB_SETSTATE, WPARAM(id), MAKELPARAM(WORD(wanted), 0));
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
void MainWindow::SaveEvidenceRecord() { SaveEvidenceRecordOfCache(*this); }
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
void MainWindow::ChooseColumns() {
    if (!RunColumnSettings(app.list.columns, app.list.columnCount, window, listView)) return;
    // A column now shown may need fields the last load did not read.
    if (app.list.ShownColumnsDetailLevel() > app.list.loadedDetailLevel() ||
        (app.list.ShownColumnsNeedSources() && !app.list.sourcesRead))
        Refresh();
}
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

void MainWindow::ToggleDetailsPane() {
    app.options.showDetailsPane = app.options.showDetailsPane ? 0 : 1;
    UpdateCommandStates(nullptr);
    detailsPane.SetVisible(app.options.showDetailsPane != 0);
    OnSize();
    if (detailsPane.visible()) ShowFocusedDetails();
}

void MainWindow::ToggleRecoverDeletedRows() {
    app.options.recoverDeletedRows = app.options.recoverDeletedRows ? 0 : 1;
    UpdateCommandStates(nullptr);
    Refresh();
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

