#include "platform/FileIcons.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/WideCast.h"

namespace platform {

std::int32_t SmallIconIndex(std::u16string_view fileName) {
    SHFILEINFOW info{};
    std::wstring name = WZ(fileName);
    DWORD_PTR ok = SHGetFileInfoW(name.c_str(), 0, &info, sizeof info,
                                  SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
    if (!ok) return 0;
    if (info.hIcon) DestroyIcon(info.hIcon);
    return std::int32_t(info.iIcon);
}

}  // namespace platform
