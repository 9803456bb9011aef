/*
 * Implements the ASCII-folding comparisons: every character passes through FoldAscii before it is
 * compared or packed, so texts differing only in the case of A to Z compare equal.
 */
#include "base/TextCompare.h"

#include <cstddef>

#include "platform/Text.h"

using platform::FoldAscii;

int CompareTextsNoCase(std::u16string_view a, std::u16string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = FoldAscii(a[i]);
        char16_t y = FoldAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // When one text is a prefix of the other, the shorter orders first.
    return a.size() < b.size() ? -1 : 1;
}

TextPrefix::TextPrefix(std::u16string_view text) {
    for (std::size_t i = 0; i < kTextPrefixChars; ++i) {
        std::uint64_t& word = i < kTextPrefixChars / 2 ? high : low;
        // Each step shifts the word 16 bits left and adds one folded character, so "ab" leaves 'a'
        // in bits 48 to 63 of high and 'b' in bits 32 to 47.
        word = word << 16 | (i < text.size() ? FoldAscii(text[i]) : 0u);
    }
}

bool ContainsNoCase(std::u16string_view text, std::u16string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < part.size() && FoldAscii(text[start + i]) == FoldAscii(part[i])) ++i;
        if (i == part.size()) return true;
    }
    return false;
}
