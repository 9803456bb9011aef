#pragma once
// DialogBase: base of every dialog of the program.
//
// Dialogs are created with SharedDialogProc (window/win32/WindowProcedures.h)
// and the object as creation parameter. From WM_INITDIALOG until the object
// is destroyed, every message of the dialog reaches DialogProc, inside the
// exception guard; the dialog has been translated for its template before.
// Dialog objects live on the stack of the command that shows them and end
// right after the modal run.
//
// Meant to be overridden: slots 0 to 3. Not to be overridden: ShowModal and
// the exchange helpers.
//
// A new dialog derives from HandlerDialog (window/win32/HandlerDialog.h),
// the base for new dialogs: it routes WM_INITDIALOG, WM_COMMAND and WM_NOTIFY
// to handler slots, and OK and Cancel, the data exchange and the centring
// come with it. DialogBase itself is for dialogs that answer every message
// in their own DialogProc. To add a dialog:
//   1. its template id IDD_... and its controls' ids IDC_... in
//      resources/resource.h;
//   2. its DIALOGEX template in resources/drovemark.rc (the language file
//      translates it by those ids, and the language template lists it by
//      itself);
//   3. its class, derived from HandlerDialog, in a header and source of the
//      lowest folder that knows what it shows (shell/win32/ for the main
//      window's own), with ExchangeData for its fields and every pixel size
//      through ScaleForWindow (ui/win32/DpiScale.h);
//   4. the command that shows it: DoModal(owner) in a member of MainWindow,
//      and that command's row in the command table (shell/win32/CommandTable.h).

#include <windows.h>

#include <cstdint>

#include "Limits.h"

class DialogBase {
public:
    explicit DialogBase(std::uint16_t templateId) : templateId(templateId) {}
    // Unbinds the object from the dialog map.
    virtual ~DialogBase();
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Slot 0. Every message of the dialog. Default: 0 (not handled).
    virtual INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Slot 1. Moves the dialog's data to the controls (true) or back. Default: nothing.
    virtual void ExchangeData(bool toControls);
    // Slot 2. Runs the dialog modally: ShowModal(templateId, owner); true
    // exactly when it ended with IDOK.
    virtual bool DoModal(HWND owner);
    // Slot 3. Creates the dialog modeless, shows and updates it. No dialog of
    // the program uses it. Returns the dialog, or null.
    virtual HWND CreateModeless(HWND owner);

    // Records `templateId` as the dialog to translate, runs the dialog
    // modally with the program's module and returns its result (-1 or 0 when
    // it cannot be created).
    INT_PTR ShowModal(std::uint16_t templateId, HWND owner);

    // A check box and a flag: checked for a nonzero flag (toControls), or
    // flag = 1 when the box is checked and 0 otherwise.
    void ExchangeCheck(bool toControls, std::int32_t& flag, int controlId);
    // An edit or static text and a buffer of `capacity` characters (the
    // terminator included): a longer text is read cut to it. A path field
    // passes limits::kPathChars, which holds all an edit control takes by
    // default (32 767 characters), so a path typed there is never cut.
    void ExchangeText(bool toControls, int controlId, char16_t* buffer, int capacity = limits::kDialogTextChars);
    // Enables or disables the control.
    void EnableControl(int controlId, bool enable);

    std::uint16_t templateId;
    HWND dialog = nullptr;   // set at WM_INITDIALOG
};
