/*
 * Converts between the program's UTF-16 text and the system's ANSI code page. Each direction makes
 * two calls: one asks for the converted length, and one fills a string of that size.
 */
#include "platform/Text.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

namespace platform {

std::u16string AnsiToWide(const char* bytes, std::size_t count) {
    if (count == 0) return {};
    // Because the count is given explicitly, no terminator is read or written. A failed size query
    // yields an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, bytes, int(count), nullptr, 0);
    if (n <= 0) return {};
    std::u16string out(std::size_t(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes, int(count), reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

std::string WideToAnsi(std::u16string_view text) {
    if (text.empty()) return {};
    const auto* w = reinterpret_cast<const wchar_t*>(text.data());
    int n = WideCharToMultiByte(CP_ACP, 0, w, int(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w, int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace platform
