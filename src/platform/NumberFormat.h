#pragma once
// Whole numbers as the user reads them: digits grouped by the user's number
// format, no fraction digits. The format is taken from the user's locale once
// per process and kept.
//   Windows: GetNumberFormatW with the user locale's leading-zero, grouping,
//            decimal and thousands separators and negative order. A value of
//            0 or more is grouped here by the same rule once that gives the
//            system's own text for a set of samples; it runs once per row.
//   POSIX:   thousands separator and grouping of LC_NUMERIC; a locale that has
//            neither (C, POSIX) gets groups of 3 separated by ",".

#include <cstdint>
#include <string>

namespace platform {

// Room for any formatted value, terminator included.
constexpr std::int32_t kGroupedNumberChars = 64;

// `value` in decimal, grouped; negative values in the locale's negative form.
// Written to `out`, cut to `outChars` - 1 characters and terminated; returns
// its length.
std::int32_t FormatGroupedNumber(std::int64_t value, char16_t* out, std::int32_t outChars);

// The same text as a string.
inline std::u16string FormatGroupedNumber(std::int64_t value) {
    char16_t text[kGroupedNumberChars];
    return std::u16string(text, std::size_t(FormatGroupedNumber(value, text, kGroupedNumberChars)));
}

// A number format given explicitly instead of the user's locale (tests).
struct NumberStyle {
    std::u16string thousandsSeparator;
    // Group sizes from the decimal point leftwards, one byte each, in the form
    // of the C library's `grouping`: the last size repeats; a byte of 127
    // (CHAR_MAX) ends grouping; an empty text groups nothing.
    std::string grouping;
};

// Test seam: formats with `style` from now on; null goes back to the user's
// locale, read again on the next use.
void SetNumberStyleForTesting(const NumberStyle* style);

// Inserts `separator` into a run of decimal digits (an optional leading "-"
// stays in front) by `grouping` in the form above, written to `out`, cut to
// `outChars` - 1 characters and terminated; returns its length.
std::int32_t GroupDigits(std::u16string_view digits, std::u16string_view separator, std::string_view grouping,
                         char16_t* out, std::int32_t outChars);

// The decimal digits of `value`, at least `width` of them (zeros in front),
// written so that the last one is end[-1]; returns the place of the first.
// The caller has room for 20 characters, or `width` if more, before `end`.
char16_t* PutDigitsBefore(char16_t* end, std::uint64_t value, int width = 1);

// `value` in decimal digits (a leading "-" for a negative one), grouped as
// GroupDigits does.
std::int32_t GroupValue(std::int64_t value, std::u16string_view separator, std::string_view grouping, char16_t* out,
                        std::int32_t outChars);

}  // namespace platform
