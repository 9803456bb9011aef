/*
 * Turns a numeric system error code into its message text and shows error messages in a box. For
 * codes in the network range it also loads the network message library. A test can install a sink
 * through SetErrorMessageSinkForTest, and that sink then receives every message instead of the
 * box.
 */
#include "platform/ErrorText.h"

#include <windows.h>

#include "Limits.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

// Null means ShowErrorMessage opens a real message box.
ErrorMessageSink g_sink = nullptr;

// Network error codes, whose texts live in the network message library.
bool IsNetworkError(int code) { return code >= 2100 && code < 3000; }

}  // namespace

std::u16string GetErrorText(int code) {
    HMODULE networkMessages = nullptr;
    // The library is loaded as a data file, so none of its code runs. If loading fails, only the
    // system table is searched.
    if (IsNetworkError(code)) networkMessages = LoadLibraryExW(L"netmsg.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);

    // Inserts are left as they stand: no arguments are supplied for them.
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (networkMessages) flags |= FORMAT_MESSAGE_FROM_HMODULE;
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(flags, networkMessages, DWORD(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length > 0 && buffer) {
        text.assign(U(buffer), length);
        // The text is kept short enough that it and a terminator fit in kErrorMessageChars.
        if (text.size() > std::size_t(limits::kErrorMessageChars - 1)) text.resize(limits::kErrorMessageChars - 1);
    }
    if (buffer) LocalFree(buffer);
    if (networkMessages) FreeLibrary(networkMessages);
    // This is reached when FormatMessageW fails or finds nothing, so callers never get an empty
    // string.
    if (text.empty()) text = u"Unknown Error";
    return text;
}

bool ErrorMessagesNameTheirFile() { return false; }

void ShowErrorMessage(std::u16string_view message, std::u16string_view caption, WindowHandle owner) {
    if (g_sink) {
        g_sink(message, caption, owner);
        return;
    }
    MessageBoxW(static_cast<HWND>(owner), WZ(message).c_str(), WZ(caption).c_str(), MB_ICONEXCLAMATION | MB_OK);
}

ErrorMessageSink SetErrorMessageSinkForTest(ErrorMessageSink sink) {
    // The earlier sink is returned so a test can put it back.
    ErrorMessageSink previous = g_sink;
    g_sink = sink;
    return previous;
}

}  // namespace platform
