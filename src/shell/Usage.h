#pragma once
// The command-line usage text of the build without a window, and what it
// says about a command line that asks for nothing it can do.

#include <string>
#include <string_view>

class CommandLine;

std::u16string_view UsageText();

// Why `line` gives the program nothing to do, in one line: the tokens that
// are no switch of the program nor a switch's argument, else the save switch
// that has no output file after it, else that a save switch or
// "/copycachefiles" is missing.
std::u16string NothingToDoText(const CommandLine& line);
