#pragma once
// The system's text for an error code, and the message box of errors.

#include <string>
#include <string_view>

#include "platform/WindowHandles.h"

namespace platform {

// The system's message for `code`: Windows FormatMessageW in the user's
// default language (codes 2100-2999 also from the network message library
// when it loads), the line break at its end kept; POSIX strerror. "Unknown
// Error" when the system has no text. Texts of 1024 characters or more are
// cut to 1023.
std::u16string GetErrorText(int code);

// Shows `message` under `caption` with an exclamation icon and an OK button,
// owned by `owner` (may be none): a message box on Windows, the caption and
// message on standard error on POSIX.
void ShowErrorMessage(std::u16string_view message, std::u16string_view caption, WindowHandle owner);

// Whether an error message names the file it concerns: on POSIX, where
// messages go to standard error among other programs' lines (true); on
// Windows the message box shows the system's text alone (false).
bool ErrorMessagesNameTheirFile();

// Test seam: while set, ShowErrorMessage hands its arguments to `sink`
// instead of showing anything. Returns the sink it replaces (null: none).
using ErrorMessageSink = void (*)(std::u16string_view message, std::u16string_view caption,
                                  WindowHandle owner);
ErrorMessageSink SetErrorMessageSinkForTest(ErrorMessageSink sink);

}  // namespace platform
