// Opening the system's modeless find dialog on its request record.

#include "itemlist/win32/FindDialog.h"

#include "platform/win32/WideCast.h"
#include "window/win32/FindDialogHandle.h"

static_assert(FR_DOWN == kFindDown && FR_WHOLEWORD == kFindWholeWord && FR_MATCHCASE == kFindMatchCase,
              "the find flags are the system's");

bool FindDialog::Open(HWND owner) {
    if (findDialog) return false;
    // Every opening searches down with match case and whole word cleared; the
    // search text is the one of the last search.
    request_ = FINDREPLACEW{};
    request_.lStructSize = sizeof(FINDREPLACEW);
    request_.hwndOwner = owner;
    request_.hInstance = GetModuleHandleW(nullptr);
    request_.Flags = FR_DOWN;
    request_.lpstrFindWhat = W(text_);
    request_.wFindWhatLen = WORD(limits::kFindTextChars - 1);
    findDialog = FindTextW(&request_);
    return findDialog != nullptr;
}
