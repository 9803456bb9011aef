#pragma once
// The form in which a path goes to the system's file functions.
//
// Windows: the classic file functions take a path of fewer than MAX_PATH
// (260) characters, and a folder one of fewer than 248 (room is kept for an
// 8.3 name). Longer paths are taken in the long-path form, "\\?\" and the full
// path ("\\?\UNC\server\share\..." for a network path), which the system
// uses as it is, up to 32 767 characters. Every file function of
// src/platform/win32/ takes its path through SystemPathForm, so no path is
// cut; the long-path form is used only for a path whose full form reaches
// 248 characters, so every shorter path goes to the system as it was given.
// POSIX: the system takes any path up to its own limit, as it is.

#include <string>
#include <string_view>

namespace platform {

// The path as this system's file functions take it (see above). Empty when
// the system cannot take it in any form (Windows: the full path is longer
// than 32 767 characters; the last error then says that the name is too long).
std::u16string SystemPathForm(std::u16string_view path);

}  // namespace platform
