#pragma once
// The fields of the common file dialogs that tests fill in, found the same
// way by the in-process tests and by the whole-program probe.

#include <windows.h>
#include <dlgs.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace guitest {

// A filter list as the common file dialogs take it, written out from its
// entries: each entry's text and pattern, each followed by a zero; two zeros
// after the last.
inline std::u16string FilterListOf(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries) {
    std::u16string text;
    for (const auto& [shown, pattern] : entries) {
        text += shown;
        text += u'\0';
        text += pattern;
        text += u'\0';
    }
    return text + u'\0' + u'\0';
}

// The edit field of the dialog's file name (Wine's dialog keeps it in a combo box); null when none.
inline HWND FileNameEdit(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM result) -> BOOL {
            wchar_t name[16] = L"";
            GetClassNameW(child, name, 16);
            const int id = GetDlgCtrlID(child);
            if (lstrcmpiW(name, L"Edit") == 0 && (id == edt1 || id == cmb13)) {
                *reinterpret_cast<HWND*>(result) = child;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

}  // namespace guitest
