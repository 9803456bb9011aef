// Opening the system's modeless find dialog on an ItemList's request record,
// and reading what the dialog left in it.

#include "itemlist/win32/FindDialog.h"

#include <new>

#include "itemlist/ItemList.h"
#include "platform/win32/WideCast.h"
#include "window/win32/FindDialogHandle.h"

static_assert(sizeof(FINDREPLACEW) <= sizeof(platform::FindRequestStorage), "the record fits its storage");
static_assert(alignof(FINDREPLACEW) <= alignof(platform::FindRequestStorage), "the record's alignment");
static_assert(FR_DOWN == kFindDown && FR_WHOLEWORD == kFindWholeWord && FR_MATCHCASE == kFindMatchCase,
              "the find flags are the system's");

FINDREPLACEW& FindRequestRecord(ItemList& list) {
    return *std::launder(reinterpret_cast<FINDREPLACEW*>(list.findRequest.bytes));
}

bool ItemList::OpenFindDialog(platform::WindowHandle owner) {
    if (findDialog) return false;
    // Every opening searches down with match case and whole word cleared; the
    // search text is the one of the last search.
    FINDREPLACEW& request = *new (findRequest.bytes) FINDREPLACEW{};
    request.lStructSize = sizeof(FINDREPLACEW);
    request.hwndOwner = static_cast<HWND>(owner);
    request.hInstance = GetModuleHandleW(nullptr);
    request.Flags = FR_DOWN;
    request.lpstrFindWhat = W(findText);
    request.wFindWhatLen = WORD(limits::kFindTextChars - 1);
    findDialog = FindTextW(&request);
    return findDialog != nullptr;
}

FindQuery ItemList::PendingFindQuery() {
    return FindQuery{findText, std::uint32_t(FindRequestRecord(*this).Flags)};
}
