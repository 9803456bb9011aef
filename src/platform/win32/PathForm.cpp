#include "platform/PathForm.h"

#include <windows.h>

#include "platform/win32/SystemPath.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

constexpr std::size_t kClassicLimit = 248;      // MAX_PATH less room for an 8.3 name: what CreateDirectoryW takes
constexpr std::size_t kLongFormLimit = 32767;   // the longest path the system takes in any form

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// "\\?\..." and "\\.\...": already in a form the system takes as it is.
bool IsDevicePath(std::u16string_view path) {
    return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == u'?' || path[2] == u'.') &&
           IsSeparator(path[3]);
}

// "C:\..." or "\\server\...": the system adds nothing to it.
bool IsFullPath(std::u16string_view path) {
    if (path.size() >= 3 && path[1] == u':' && IsSeparator(path[2])) return true;
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// The full path of `path` as the system makes it ("." and ".." resolved,
// "/" turned into "\"); empty when it cannot.
std::u16string FullPathOf(std::u16string_view path) {
    const std::wstring name = WZ(path);
    // The answer's size first: a path of any length gets a buffer of its size.
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; attempt < 2 && size > 0; ++attempt) {
        std::wstring full(size, L'\0');
        const DWORD n = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
        if (n == 0) break;
        if (n < size) return std::u16string(U(full.c_str()), n);
        size = n;   // the current folder changed meanwhile
    }
    return {};
}

}  // namespace

std::u16string SystemPathForm(std::u16string_view path) {
    if (path.empty() || IsDevicePath(path) || (path.size() < kClassicLimit && IsFullPath(path)))
        return std::u16string(path);
    const std::u16string full = FullPathOf(path);
    if (full.empty()) return std::u16string(path);   // the system will say what is wrong with it
    if (full.size() < kClassicLimit) return std::u16string(path);
    std::u16string longForm;
    if (full.size() >= 3 && full[1] == u':' && full[2] == u'\\') {
        longForm = u"\\\\?\\" + full;
    } else if (full.size() >= 2 && full[0] == u'\\' && full[1] == u'\\' && !IsDevicePath(full)) {
        longForm = u"\\\\?\\UNC\\" + full.substr(2);
    } else {
        return std::u16string(path);
    }
    if (longForm.size() > kLongFormLimit) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return {};
    }
    return longForm;
}

std::wstring SystemPath(std::u16string_view path) {
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    return WZ(SystemPathForm(path));
}

}  // namespace platform
