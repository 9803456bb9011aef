#pragma once
// The zero-terminated wide path that every file function of src/platform/win32/
// is given: SystemPathForm (platform/PathForm.h) of the program's path.

#include <string>
#include <string_view>

namespace platform {

// The path for a wide file function. Empty (an empty path, or one the system
// cannot take in any form) with the last error set: the caller fails with it
// rather than asking the system about an empty name.
std::wstring SystemPath(std::u16string_view path);

}  // namespace platform
