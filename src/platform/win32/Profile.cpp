#include "platform/Profile.h"

#include <windows.h>

#include <string>

#include "platform/IniText.h"
#include "platform/Text.h"
#include "platform/win32/SystemPath.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

// The system's profile functions make a file's path full in a buffer of
// MAX_PATH characters: a longer one, in any form, is never read or written
// there (not even one cut short, which another file might answer for).
bool Reachable(const char16_t* fileName) {
    if (!fileName || !*fileName) return false;
    const DWORD size = GetFullPathNameW(W(fileName), 0, nullptr, nullptr);   // terminator included
    return size != 0 && size <= MAX_PATH;
}

// A profile file that does not exist yet, or is empty, is started with the
// UTF-16LE byte-order mark: the profile functions then keep it in Unicode,
// where a new file would be written in the ANSI code page and every
// character outside it (in a folder name, say) would come back as "?".
void StartUnicodeFile(const char16_t* fileName) {
    const std::wstring name = SystemPath(fileName);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (name.empty()) return;
    if (GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) &&
        (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0))
        return;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size;
    if (GetFileSizeEx(h, &size) && size.QuadPart == 0) {
        static const unsigned char kMark[2] = {0xFF, 0xFE};
        DWORD written = 0;
        WriteFile(h, kMark, sizeof kMark, &written, nullptr);
    }
    CloseHandle(h);
}

}  // namespace

std::int32_t ProfileReadInt(const char16_t* section, const char16_t* key, std::int32_t defaultValue,
                            const char16_t* fileName) {
    if (!section || !key || !Reachable(fileName)) return defaultValue;
    return std::int32_t(GetPrivateProfileIntW(W(section), W(key), defaultValue, W(fileName)));
}

std::size_t ProfileReadString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                              char16_t* buffer, std::size_t capacity, const char16_t* fileName) {
    if (!buffer || capacity == 0) return 0;
    if (!section || !key || !Reachable(fileName)) {   // the enumerating forms are not part of this interface
        return CopyCut(defaultText ? defaultText : u"", buffer, capacity);
    }
    DWORD size = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : DWORD(capacity);
    return GetPrivateProfileStringW(W(section), W(key), defaultText ? W(defaultText) : L"", W(buffer), size,
                                    W(fileName));
}

bool ProfileWriteString(const char16_t* section, const char16_t* key, const char16_t* value,
                        const char16_t* fileName) {
    if (!section || !fileName || !*fileName) return false;
    if (!Reachable(fileName)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    if (key && value) {
        StartUnicodeFile(fileName);
        std::u16string line(FirstLineOf(value));
        return WritePrivateProfileStringW(W(section), W(key), W(line.c_str()), W(fileName)) != FALSE;
    }
    return WritePrivateProfileStringW(W(section), W(key), value ? W(value) : nullptr, W(fileName)) != FALSE;
}

bool ProfileFileReachable(const char16_t* fileName) { return Reachable(fileName); }

ProfileLineRules SystemProfileRules() { return ProfileLineRules{true, true}; }

}  // namespace platform
