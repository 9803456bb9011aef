#pragma once
// FindDialog: the long-lived owner of the system's modeless find dialog. It
// holds the request record (FINDREPLACEW), which the open dialog writes the
// user's choices into and which must therefore live as long as the dialog,
// and the search text, kept between searches and between openings. The
// dialog's FR_DOWN, FR_WHOLEWORD and FR_MATCHCASE flags are the list's
// kFindDown, kFindWholeWord and kFindMatchCase (itemlist/ItemList.h).

#include <windows.h>
#include <commdlg.h>

#include "Limits.h"
#include "itemlist/ItemList.h"

class FindDialog {
public:
    FindDialog() = default;
    FindDialog(const FindDialog&) = delete;
    FindDialog& operator=(const FindDialog&) = delete;

    // Opens the find dialog over `owner`, searching down, with match case and
    // whole word cleared and the previous search text; its handle goes to
    // findDialog (window/win32/FindDialogHandle.h). False, and nothing
    // changes, when a find dialog is open already (it is not brought to the
    // front either) or cannot be created.
    bool Open(HWND owner);
    // The search text and the flags the dialog left in the request record.
    FindQuery Query() const { return FindQuery{text_, std::uint32_t(request_.Flags)}; }
    // The request record and the search text, as the dialog writes them.
    FINDREPLACEW& request() { return request_; }
    char16_t* text() { return text_; }

private:
    FINDREPLACEW request_{};
    char16_t text_[limits::kFindTextChars] = {};
};
