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
// Writes `text` to standard error as it is (a progress line redrawn in place).
void WriteErrorText(std::u16string_view text);
// Whether standard error is a terminal (a console window on Windows) that a
// person watches, rather than a file or a pipe.
bool StandardErrorIsTerminal();

}  // namespace platform
