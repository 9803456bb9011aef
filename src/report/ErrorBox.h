#pragma once
// The error message of every report failure: "Error %d: %s" with the system's
// error number and text, captioned "Error", with an exclamation icon. Shown
// as a message box on Windows and written to standard error on POSIX.

#include <string>

#include "platform/WindowHandles.h"

// `code` 0 means the system's last error of this thread. `owner` may be none.
// `file` names what failed (a path, "standard output"); where the platform's
// messages name their file it stands first: "<file>: Error 2: ...".
void ShowErrorBox(int code, platform::WindowHandle owner, std::u16string_view file = {});
// "Error %d: %s" for `code`, at most 1023 characters.
std::u16string FormatErrorMessage(int code);
// The message ShowErrorBox shows for `code` and `file`.
std::u16string ErrorBoxMessage(int code, std::u16string_view file);
