/*
 * Runs the copy dialog over its own copy of CopyOptions. ExchangeData moves the folder text and
 * the three check boxes between `options` and the controls in either direction. OnCommand sends
 * the "..." click through the replaceable folderPicker. OnInitDialog fills the ResizeLayout, and
 * DialogProc hands every message to that layout before dispatching it.
 */
#include "cachelist/win32/CopyFilesDialog.h"

#include <iterator>

#include "i18n/GetString.h"
#include "i18n/StringIds.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/WindowUtilities.h"

namespace {

// The folder field stretches, "..." follows the right edge, OK and Cancel the
// bottom-right corner; the check boxes stay.
const ResizeRule kResizeRules[] = {
    {IDC_COPY_FOLDER, 0, 0, 1},
    {IDC_COPY_BROWSE, 1, 0, 0},
    {IDOK, 1, 1, 0},
    {IDCANCEL, 1, 1, 0},
};
// These are pixel sizes at 96 DPI; OnInitDialog scales both to the dialog's DPI before giving them
// to the layout.
constexpr int kMinimumWidth = 400;    // at 96 DPI
constexpr int kMinimumHeight = 200;

}  // namespace

CopyFilesDialog::FolderPicker CopyFilesDialog::folderPicker = &BrowseForFolder;

// Only the copy in `options` is edited, so the caller's options stay as they were until it reads
// `options` back after OK.
CopyFilesDialog::CopyFilesDialog(const CopyOptions& start) : HandlerDialog(IDD_COPY_FILES), options(start) {}

INT_PTR CopyFilesDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Sizing is handled ahead of Dispatch for every message, so the grip and the minimum size work
    // whatever the handlers do with the message.
    layout.HandleSizing(message, lParam, kResizeRules, int(std::size(kResizeRules)));
    return Dispatch(message, wParam, lParam);
}

void CopyFilesDialog::ExchangeData(bool toControls) {
    ExchangeText(toControls, IDC_COPY_FOLDER, options.copyFilesFolder, limits::kPathChars);
    ExchangeCheck(toControls, options.newNameIfExist, IDC_COPY_NEW_NAME);
    ExchangeCheck(toControls, options.useWebSiteDirStructure, IDC_COPY_SITE_DIRS);
    ExchangeCheck(toControls, options.updateModifiedTime, IDC_COPY_MODIFIED_TIME);
}

INT_PTR CopyFilesDialog::OnCommand(UINT notificationCode, WPARAM wParam, LPARAM lParam) {
    // Notification code 0 is a button click (BN_CLICKED); the "..." button's other notifications
    // are left to the base handling.
    if (notificationCode == 0 && LOWORD(wParam) == IDC_COPY_BROWSE) {
        // The browser starts at the folder as typed so far.
        ExchangeData(false);
        // The controls are refreshed only when a folder was chosen. The check boxes were already
        // read into `options` above, so writing everything back keeps them as the user set them.
        if (folderPicker(dialog, GetString(kStrCopyFolderTitle), options.copyFilesFolder)) ExchangeData(true);
    }
    return HandlerDialog::OnCommand(notificationCode, wParam, lParam);
}

INT_PTR CopyFilesDialog::OnInitDialog() {
    // The children are recorded first, so the layout has them before the base initialisation runs
    // and before any sizing message reaches it.
    layout.RecordChildren(dialog);
    layout.minimumSize = SIZE{ScaleForWindow(dialog, kMinimumWidth), ScaleForWindow(dialog, kMinimumHeight)};
    HWND folder = GetDlgItem(dialog, IDC_COPY_FOLDER);
    SetFocus(folder);
    EnableAutoComplete(folder);
    return HandlerDialog::OnInitDialog();
}
