#pragma once
// Text for the person who started the program from a shell: usage on
// standard output, problems on standard error, as UTF-8 lines. Where the
// process has no such handle (a Windows program started from the desktop),
// the text goes nowhere.

#include <string_view>

namespace platform {

void WriteOutputText(std::u16string_view text);
// Writes `text` and a line end to standard error, after clearing the
// transient line, when one is shown.
void WriteErrorLine(std::u16string_view text);
// Writes `text` to standard error as it is (a progress line redrawn in place).
void WriteErrorText(std::u16string_view text);
// Whether standard error is a terminal (a console window on Windows) that a
// person watches, rather than a file or a pipe.
bool StandardErrorIsTerminal();

// A line redrawn in place on standard error (a progress line) must not share
// its line with a message: while one is registered, `clear(context)` runs
// before WriteErrorLine writes, and removes it from the screen. One at a
// time; a null `clear` takes it away again.
void SetTransientLine(void (*clear)(void* context), void* context);
// Runs the registered clear, when there is one (WriteErrorLine calls it).
void ClearTransientLine();

}  // namespace platform
