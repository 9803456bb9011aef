#pragma once
// The program's case-insensitive text comparisons: the letters A to Z are
// folded to a to z, character by character, and the characters are then
// ordered by their UTF-16 code. No other letter is folded; no locale applies.

#include <string_view>

// Negative, 0 or positive as `a` orders before, with or after `b`.
int CompareTextsNoCase(std::u16string_view a, std::u16string_view b);
// Whether `part` occurs in `text`, with the same folding. An empty part occurs everywhere.
bool ContainsNoCase(std::u16string_view text, std::u16string_view part);
