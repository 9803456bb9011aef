/*
 * Stand-alone helpers around the platform's window, shell and font functions. They centre a
 * window, open a target through the shell, build a bold font, turn on auto-completion, run the
 * folder browser and mirror a window for right-to-left languages. The folder browser passes the
 * caller's path buffer to its callback as data. That one buffer therefore preselects the start
 * folder and later receives the choice.
 */
#include "ui/win32/WindowUtilities.h"

#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "Limits.h"
#include "i18n/LanguageFile.h"
#include "platform/win32/OptionalFunctions.h"
#include "platform/win32/WideCast.h"

namespace {

// The second character is read only when the first is a backslash; an empty string gives false.
bool IsNetworkPath(const char16_t* path) { return path[0] == u'\\' && path[1] == u'\\'; }

// Enumeration callback: adds the style to each child and returns TRUE to keep enumerating.
BOOL CALLBACK AddRtlStyle(HWND child, LPARAM) {
    SetWindowLongPtrW(child, GWL_EXSTYLE, GetWindowLongPtrW(child, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    return TRUE;
}

BOOL CALLBACK MoveToMirroredPosition(HWND child, LPARAM) {
    HWND parent = GetParent(child);
    RECT r, p;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(parent, &p);
    // Example: a parent client 300 wide and a child spanning 20 to 120 give x = 300 - 120 = 180,
    // so its gap to the right edge becomes its gap to the left.
    SetWindowPos(child, nullptr, p.right - r.right - p.left, r.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

}  // namespace

void CenterWindow(HWND window) {
    int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    if (screenWidth == 0 || screenHeight == 0) {
        HDC screen = GetDC(nullptr);
        screenWidth = GetDeviceCaps(screen, HORZRES);
        screenHeight = GetDeviceCaps(screen, VERTRES);
        ReleaseDC(nullptr, screen);
    }
    RECT r;
    GetWindowRect(window, &r);
    // Example: a screen 1920 wide and a window 400 wide give x = (1920 - 400 - 1) / 2 = 759.
    int x = (screenWidth - (r.right - r.left) - 1) / 2;
    int y = (screenHeight - (r.bottom - r.top) - 1) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    MoveWindow(window, x, y, r.right - r.left + 1, r.bottom - r.top + 1, TRUE);
}

bool OpenWithShell(HWND owner, const char16_t* target) {
    HINSTANCE result = ShellExecuteW(owner, L"open", W(target), L"", L"", SW_SHOW);
    // The shell reports success with a value above 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

HFONT CreateBoldFont(const char16_t* face, int height, bool underline) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfUnderline = underline ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 characters plus the terminator, so a longer face name is cut.
    lstrcpynW(font.lfFaceName, W(face), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

void EnableAutoComplete(HWND edit) {
    if (auto autoComplete = AutoCompleteApi()) autoComplete(edit, SHACF_FILESYSTEM | SHACF_AUTOSUGGEST_FORCE_ON);
}

int CALLBACK BrowseForFolderCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
    const char16_t* path = reinterpret_cast<const char16_t*>(data);
    if (message == BFFM_INITIALIZED) {
        // TRUE in wParam tells the browser that lParam is a path string, not an item list.
        if (path && !IsNetworkPath(path)) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path));
    } else if (message == BFFM_SELCHANGED) {
        std::wstring selected(std::size_t(limits::kPathChars), L'\0');
        // lParam is the newly selected item; when it has no file-system path, the status text is
        // cleared instead.
        if (!SHGetPathFromIDListEx(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), selected.data(), DWORD(selected.size()),
                                   GPFIDL_DEFAULT))
            selected[0] = 0;
        SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(selected.c_str()));
    }
    return 0;
}

bool BrowseForFolder(HWND owner, const char16_t* title, char16_t* path) {
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = W(title);
    info.ulFlags = BIF_STATUSTEXT;
    info.lpfn = BrowseForFolderCallback;
    info.lParam = reinterpret_cast<LPARAM>(path);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return false;
    // The Ex form takes a buffer of any size: a folder of a long path comes
    // back whole (the classic form fails for one of MAX_PATH or more).
    std::wstring folder(std::size_t(limits::kPathChars), L'\0');
    const bool hasPath =
        SHGetPathFromIDListEx(chosen, folder.data(), DWORD(folder.size()), GPFIDL_DEFAULT) && folder[0] != 0;
    // The caller's buffer is written only when a path came back.
    if (hasPath) lstrcpynW(W(path), folder.c_str(), limits::kPathChars);
    IMalloc* allocator = nullptr;
    // The item list returned by the browser belongs to the caller and is freed with the shell's
    // allocator.
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
        allocator->Free(chosen);
        allocator->Release();
    }
    return hasPath;
}

void MirrorForRtl(HWND window, int flags) {
    // Only the value 1 turns mirroring on.
    if (GetLanguageFile().rtl != 1) return;
    // Styles are set first, then positions; each pass visits every descendant, not just the direct
    // children.
    if (flags & 2) EnumChildWindows(window, AddRtlStyle, 0);
    if (flags & 1) EnumChildWindows(window, MoveToMirroredPosition, 0);
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
}
