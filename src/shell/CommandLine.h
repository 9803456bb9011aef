#pragma once
// The command-line tokens of one run, split by the program's own rules:
// only the space separates tokens, a double quote toggles quoting anywhere
// in a token and is never part of it, and leading spaces inside quotes are
// dropped while the token is still empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CommandLine {
public:
    // Clears the list and fills it from `text`. Returns the number of tokens.
    std::int32_t Parse(std::u16string_view text);
    // Takes tokens that were split already (the POSIX shell hands the program
    // its arguments one by one). Returns the number of tokens.
    std::int32_t Assign(std::vector<std::u16string> tokens);
    std::int32_t Count() const { return std::int32_t(tokens_.size()); }
    // Token `index`, or an empty text for an index outside the list (never null).
    const char16_t* Arg(std::int32_t index) const;
    // Index of the first token equal to `switchName` ignoring A-Z case; -1 when none.
    std::int32_t Find(std::u16string_view switchName) const;

private:
    std::vector<std::u16string> tokens_;
};
