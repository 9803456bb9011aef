#include "platform/MimeTypes.h"

#include <windows.h>

#include "platform/TextMemo.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

bool ReadRegisteredExtension(std::u16string_view contentType, std::u16string& extension) {
    extension.clear();
    std::wstring keyPath = L"MIME\\Database\\Content Type\\" + WZ(contentType);
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    wchar_t value[256];   // at most 255 characters and the terminator
    DWORD type = 0;
    DWORD bytes = sizeof value - sizeof value[0];
    LONG rc = RegQueryValueExW(key, L"Extension", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    std::size_t n = bytes / sizeof value[0];
    value[n] = 0;                     // the stored value need not be terminated
    n = wcslen(value);
    if (n == 0) return false;
    extension.assign(U(value), n);
    return true;
}

// A cache holds few content types, each for many rows: the registry is asked
// once per type.
struct Registered {
    bool found = false;
    std::u16string extension;
};
TextMemo<Registered> registered;

}  // namespace

bool SystemExtensionForContentType(std::u16string_view contentType, std::u16string_view /*nameSoFar*/,
                                   std::u16string& extension) {
    const Registered& answer = registered.Get(contentType, [](std::u16string_view type) {
        Registered r;
        r.found = ReadRegisteredExtension(type, r.extension);
        return r;
    });
    extension = answer.found ? answer.extension : std::u16string();
    return answer.found;
}

}  // namespace platform
