/*
 * Writes UTF-8 text to the Windows standard output and error handles; error lines clear the
 * transient progress line first and end in CR LF.
 */
#include "platform/Console.h"

#include <windows.h>

#include <string>

#include "platform/Text.h"

namespace platform {

namespace {
void WriteAll(DWORD which, const std::string& bytes) {
    HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        // Stops quietly on a failed or empty write, so output to a closed handle is dropped rather
        // than looping.
        if (!WriteFile(h, p, DWORD(left), &written, nullptr) || written == 0) return;
        p += written;
        left -= written;
    }
}
}  // namespace

void WriteOutputText(std::u16string_view text) { WriteAll(STD_OUTPUT_HANDLE, WideToUtf8(text)); }

void WriteErrorLine(std::u16string_view text) {
    ClearTransientLine();
    WriteAll(STD_ERROR_HANDLE, WideToUtf8(text) + "\r\n");
}

void WriteErrorText(std::u16string_view text) { WriteAll(STD_ERROR_HANDLE, WideToUtf8(text)); }

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // GetConsoleMode succeeds only on a console, so a redirected error stream is not a terminal.
    return error && error != INVALID_HANDLE_VALUE && GetConsoleMode(error, &mode) != FALSE;
}

}  // namespace platform
