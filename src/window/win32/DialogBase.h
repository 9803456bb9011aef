#pragma once
// DialogBase: base of every dialog of the program.
//
// Dialogs are created with SharedDialogProc (shell/win32/WindowProcedures.h)
// and the object as creation parameter. From WM_INITDIALOG until the object
// is destroyed, every message of the dialog reaches DialogProc, inside the
// exception guard; the dialog has been translated for its template before.
// Dialog objects live on the stack of the command that shows them and end
// right after the modal run.
//
// Meant to be overridden: slots 0 to 3. Not to be overridden: ShowModal and
// the exchange helpers.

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
