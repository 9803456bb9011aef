#pragma once
// File-type icons of the system image list.

#include <cstdint>
#include <string_view>

namespace platform {

// The index in the system's small-icon image list of the icon that a file of
// this name would have, found from the name alone without touching the disk.
// Windows: SHGetFileInfoW (SHGFI_SYSICONINDEX | SHGFI_SMALLICON |
// SHGFI_USEFILEATTRIBUTES, attributes 0), asked once per extension: without
// the file the answer depends on nothing else.
// 0 when the shell cannot tell, and always 0 on POSIX (no system image list).
std::int32_t SmallIconIndex(std::u16string_view fileName);

}  // namespace platform
