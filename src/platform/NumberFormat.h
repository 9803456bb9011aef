#pragma once
// Whole numbers as the user reads them: digits grouped by the user's number
// format, no fraction digits. The format is taken from the user's locale once
// per process and kept.
//   Windows: GetNumberFormatW with the user locale's leading-zero, grouping,
//            decimal and thousands separators and negative order.
//   POSIX:   thousands separator and grouping of LC_NUMERIC; a locale that has
//            neither (C, POSIX) gets groups of 3 separated by ",".

#include <cstdint>
#include <string>

namespace platform {

// `value` in decimal, grouped; negative values in the locale's negative form.
std::u16string FormatGroupedNumber(std::int64_t value);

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
// stays in front) by `grouping` in the form above. The POSIX formatter; on
// Windows the system formatter does this.
std::u16string GroupDigits(std::u16string_view digits, std::u16string_view separator, std::string_view grouping);

}  // namespace platform
