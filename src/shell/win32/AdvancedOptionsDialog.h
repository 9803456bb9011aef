#pragma once
// AdvancedOptionsDialog: which cache database the program reads, and whether
// that path is kept in the settings file. The dialog edits its own copy of
// the options' block from cacheDbFilename to rememberFilename; the caller
// copies it back (CopyTo) only when the dialog ends with OK.
//
// Resizable: the path field stretches with the width, OK and Cancel follow
// the bottom-right corner, everything else stays; a size grip is drawn.

#include <windows.h>

#include <cstdint>

#include "Limits.h"
#include "settings/AppOptions.h"
#include "ui/win32/ResizeLayout.h"
#include "window/win32/HandlerDialog.h"

// The system's open dialog for one existing file, owned by `owner`: `path`
// (kPathChars characters) gives the initial file name (when it is shorter
// than MAX_PATH, which the dialog takes) and receives the chosen file;
// `filter` is a filter list (report/RowReport.h, BuildFilterList), shown at
// its first entry; `title` the dialog's caption; "db" is appended to a name
// typed without extension. False, with `path` unchanged, when cancelled.
bool ChooseFile(HWND owner, char16_t* path, const char16_t* filter, const char16_t* title);

class AdvancedOptionsDialog : public HandlerDialog {
public:
    // Takes the copy of the block out of `options`.
    explicit AdvancedOptionsDialog(const AppOptions& options);

    // Slot 0: resizing, the size grip and the minimum size, then Dispatch.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Slot 1: the path field and the remember box.
    void ExchangeData(bool toControls) override;
    // Slot 4: takes what the controls show, then Default and Browse fill the
    // path field; then the default handling (OK, Cancel).
    INT_PTR OnCommand(UINT notificationCode, WPARAM wParam, LPARAM lParam) override;
    // Slot 5: records the controls for resizing, auto-completion and the
    // focus on the path field, then the default (data to the controls, centring).
    INT_PTR OnInitDialog() override;

    // Puts the edited block back into `options`.
    void CopyTo(AppOptions& options) const;

    // What Browse calls to choose a file: ChooseFile. A test seam, so that
    // tests answer for the system's dialog.
    using FileChooser = bool (*)(HWND owner, char16_t* path, const char16_t* filter, const char16_t* title);
    static FileChooser fileChooser;

    // ------------------------------------------------------------ fields
    ResizeLayout layout;
    char16_t cacheDbFilename[limits::kPathChars + 2] = {};
    std::int32_t rememberFilename = 0;
};
