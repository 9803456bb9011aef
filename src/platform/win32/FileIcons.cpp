#include "platform/FileIcons.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/TextMemo.h"
#include "platform/Text.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

// The shell's answer for a name it is not allowed to open depends on the
// name's extension alone (ASCII case does not matter to the file-type
// associations), so one question per extension serves a whole load. Asking
// costs a few milliseconds under Wine, which for 100 000 rows is minutes.
std::u16string ExtensionKey(std::u16string_view fileName) {
    const std::size_t dot = fileName.rfind(u'.');
    std::u16string key = dot == std::u16string_view::npos ? std::u16string() : std::u16string(fileName.substr(dot));
    for (char16_t& c : key) c = FoldAscii(c);
    return key;
}

std::int32_t AskShell(std::u16string_view fileName) {
    SHFILEINFOW info{};
    std::wstring name = WZ(fileName);
    // The index in the system image list, without making an icon.
    if (!SHGetFileInfoW(name.c_str(), 0, &info, sizeof info,
                        SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
        return 0;
    return std::int32_t(info.iIcon);
}

}  // namespace

std::int32_t SmallIconIndex(std::u16string_view fileName) {
    static TextMemo<std::int32_t, 256> memo;
    const std::u16string key = ExtensionKey(fileName);
    return memo.Get(key, [&](std::u16string_view) { return AskShell(fileName); });
}

}  // namespace platform
