#pragma once
// HandlerDialog: a dialog that reacts to individual messages through handler
// slots. A derived DialogProc handles what it finishes itself and passes
// every other message to Dispatch.
//
// Meant to be overridden: slots 4 to 7 (and the DialogBase slots). Not to be
// overridden: Dispatch.

#include "window/win32/DialogBase.h"

class HandlerDialog : public DialogBase {
public:
    using DialogBase::DialogBase;

    // Slot 4. Default: with code 0, IDOK takes the data from the controls and
    // ends the dialog with IDOK, IDCANCEL ends it with IDCANCEL, and every id
    // then updates the controls; with EN_CHANGE the controls are updated.
    // Returns 0.
    virtual INT_PTR OnCommand(UINT notificationCode, WPARAM wParam, LPARAM lParam);
    // Slot 5. Default: data to the controls, UpdateControls, CenterWindow; returns 0.
    virtual INT_PTR OnInitDialog();
    // Slot 6. Default: returns 0.
    virtual INT_PTR OnNotify(WPARAM wParam, NMHDR* header);
    // Slot 7. Sets enable states and texts that follow the data. Default: nothing.
    virtual void UpdateControls();

    // WM_NOTIFY, WM_INITDIALOG and WM_COMMAND to their slots, returning the
    // handler's value; any other message returns 0.
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
};
