#pragma once
// Text for the person who started the program from a shell: usage on
// standard output, problems on standard error, as UTF-8 lines. Where the
// process has no such handle (a Windows program started from the desktop),
// the text goes nowhere.

#include <string_view>

namespace platform {

void WriteOutputText(std::u16string_view text);
// Writes `text` and a line end to standard error.
void WriteErrorLine(std::u16string_view text);

}  // namespace platform
