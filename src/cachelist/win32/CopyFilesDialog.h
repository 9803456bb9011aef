#pragma once
// CopyFilesDialog: the dialog of "Copy Selected Cache Files To..." (template
// IDD_COPY_FILES). It edits its own copy of the copy options: the target
// folder, with file-system auto-completion and a "..." button that opens the
// folder browser, and the three switches. The caller takes `options` back
// when DoModal returns true. Resizable: the folder field stretches, "..."
// and the buttons follow the right (and bottom) edge, never smaller than
// 400 x 200 pixels, with a size grip.

#include <windows.h>

#include "settings/AppOptions.h"
#include "ui/win32/ResizeLayout.h"
#include "window/win32/HandlerDialog.h"

class CopyFilesDialog : public HandlerDialog {
public:
    explicit CopyFilesDialog(const CopyOptions& start);

    // Slot 0: resizing, the grip and the minimum size, then Dispatch.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Slot 1: the folder and the three switches, between `options` and the controls.
    void ExchangeData(bool toControls) override;
    // Slot 4: "..." opens the folder browser; then the HandlerDialog handling.
    INT_PTR OnCommand(UINT notificationCode, WPARAM wParam, LPARAM lParam) override;
    // Slot 5: records the controls for resizing, puts the focus into the
    // folder field with auto-completion, then the HandlerDialog initialisation.
    INT_PTR OnInitDialog() override;

    // How "..." asks for a folder (BrowseForFolder): `path` (kPathChars characters)
    // preselects and receives the choice; false when nothing was chosen. A
    // test seam: tests put a stand-in here instead of the system's browser.
    using FolderPicker = bool (*)(HWND owner, const char16_t* title, char16_t* path);
    static FolderPicker folderPicker;

    CopyOptions options;
    ResizeLayout layout;
};
