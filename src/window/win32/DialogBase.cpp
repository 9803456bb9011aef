/*
 * Default slots and the plumbing shared by every dialog. It creates the dialog, modal or modeless,
 * through the shared dialog procedure with the object as creation parameter, and it moves values
 * between controls and fields.
 */
#include "window/win32/DialogBase.h"

#include "Limits.h"
#include "i18n/win32/DialogTranslation.h"
#include "platform/win32/WideCast.h"
#include "window/win32/WindowProcedures.h"

DialogBase::~DialogBase() { DialogMap().Unbind(this); }

// Returning 0 leaves every message to the system's default dialog handling.
INT_PTR DialogBase::DialogProc(UINT, WPARAM, LPARAM) { return 0; }

void DialogBase::ExchangeData(bool) {}

bool DialogBase::DoModal(HWND owner) { return ShowModal(templateId, owner) == IDOK; }

HWND DialogBase::CreateModeless(HWND owner) {
    // This is set before creation because WM_INITDIALOG, where the dialog is translated, arrives
    // inside the creation call.
    currentTemplate = templateId;
    HWND created = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner,
                                      SharedDialogProc, reinterpret_cast<LPARAM>(this));
    if (created) {
        ShowWindow(created, SW_SHOW);
        UpdateWindow(created);
    }
    return created;
}

INT_PTR DialogBase::ShowModal(std::uint16_t id, HWND owner) {
    currentTemplate = id;
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), owner, SharedDialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void DialogBase::ExchangeCheck(bool toControls, std::int32_t& flag, int controlId) {
    // When reading, a box in the indeterminate state counts as unchecked (flag 0).
    if (toControls)
        SendDlgItemMessageW(dialog, controlId, BM_SETCHECK, flag ? BST_CHECKED : BST_UNCHECKED, 0);
    else
        flag = SendDlgItemMessageW(dialog, controlId, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void DialogBase::ExchangeText(bool toControls, int controlId, char16_t* buffer, int capacity) {
    // When reading, GetDlgItemTextW stores at most capacity - 1 characters and then a terminator.
    if (toControls)
        SetDlgItemTextW(dialog, controlId, W(buffer));
    else
        GetDlgItemTextW(dialog, controlId, W(buffer), capacity);
}

void DialogBase::EnableControl(int controlId, bool enable) { EnableWindow(GetDlgItem(dialog, controlId), enable); }
