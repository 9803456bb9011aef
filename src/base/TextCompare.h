#pragma once
// The program's case-insensitive text comparisons: the letters A to Z are
// folded to a to z, character by character, and the characters are then
// ordered by their UTF-16 code. No other letter is folded; no locale applies.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Negative, 0 or positive as `a` orders before, with or after `b`.
int CompareTextsNoCase(std::u16string_view a, std::u16string_view b);
// Whether `part` occurs in `text`, with the same folding. An empty part occurs everywhere.
bool ContainsNoCase(std::u16string_view text, std::u16string_view part);

// The first kTextPrefixChars characters of `text`, folded, packed into two
// numbers (the first character in the highest bits of `high`; a missing
// character is 0, below every character a zero-terminated text holds). Of
// two such texts whose prefixes differ, CompareTextsNoCase orders them as
// their prefixes are ordered; equal prefixes tell nothing beyond the first
// characters.
constexpr std::size_t kTextPrefixChars = 8;
struct TextPrefix {
    std::uint64_t high = 0;   // characters 0 to 3
    std::uint64_t low = 0;    // characters 4 to 7
    explicit TextPrefix(std::u16string_view text);
    TextPrefix() = default;
    bool operator==(const TextPrefix& other) const { return high == other.high && low == other.low; }
    bool operator!=(const TextPrefix& other) const { return !(*this == other); }
    bool operator<(const TextPrefix& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
    // Whether the text goes on past these characters (its last one is there).
    bool Continues() const { return (low & 0xFFFF) != 0; }
};
