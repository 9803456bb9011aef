/*
 * Default handlers for slot-driven dialogs. Initialisation fills and centres the dialog, OK copies
 * the controls back into the fields, and commands refresh the controls that depend on the data.
 */
#include "window/win32/HandlerDialog.h"

#include "ui/win32/WindowUtilities.h"

INT_PTR HandlerDialog::OnCommand(UINT notificationCode, WPARAM wParam, LPARAM) {
    if (notificationCode == 0) {
        switch (LOWORD(wParam)) {
            case IDOK:
                // The data is taken before EndDialog, so the fields hold the controls' values once
                // DoModal returns true.
                ExchangeData(false);
                EndDialog(dialog, IDOK);
                break;
            case IDCANCEL:
                EndDialog(dialog, IDCANCEL);
                break;
        }
        // EndDialog only marks the dialog to end, so the controls can still be updated here.
        UpdateControls();
    } else if (notificationCode == EN_CHANGE) {
        UpdateControls();
    }
    return 0;
}

INT_PTR HandlerDialog::OnInitDialog() {
    ExchangeData(true);
    UpdateControls();
    CenterWindow(dialog);
    // Returning 0 from WM_INITDIALOG keeps the system from setting the default keyboard focus.
    return 0;
}

INT_PTR HandlerDialog::OnNotify(WPARAM, NMHDR*) { return 0; }

void HandlerDialog::UpdateControls() {}

INT_PTR HandlerDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NOTIFY: return OnNotify(wParam, reinterpret_cast<NMHDR*>(lParam));
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND: return OnCommand(HIWORD(wParam), wParam, lParam);
    }
    // Returning 0 hands messages that are not routed to the default dialog processing.
    return 0;
}
