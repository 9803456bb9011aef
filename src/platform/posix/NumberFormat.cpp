#include "platform/NumberFormat.h"

#include <clocale>
#include <cstdint>
#include <langinfo.h>

#include "platform/Text.h"

namespace platform {

namespace {

NumberStyle ReadLocaleStyle() {
    NumberStyle style;
    const char* separator = nl_langinfo(THOUSEP);
    const char* grouping = nl_langinfo(GROUPING);
    if (separator && *separator && grouping && *grouping) {
        style.thousandsSeparator = Utf8ToWide(separator);
        style.grouping = grouping;
    } else {
        // The C and POSIX locales group nothing; the program shows groups of 3.
        style.thousandsSeparator.assign(1, u',');
        style.grouping = "\3";
    }
    return style;
}

bool styleRead = false;
NumberStyle currentStyle;

}  // namespace

void SetNumberStyleForTesting(const NumberStyle* style) {
    if (style) {
        currentStyle = *style;
        styleRead = true;
    } else {
        styleRead = false;
    }
}

std::u16string FormatGroupedNumber(std::int64_t value) {
    if (!styleRead) {
        currentStyle = ReadLocaleStyle();
        styleRead = true;
    }
    // The decimal digits, written from the right (one number per row of a
    // report: no formatted printing for it).
    char16_t digits[24];
    std::size_t start = sizeof digits / sizeof digits[0];
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    do {
        digits[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) digits[--start] = u'-';
    return GroupDigits(std::u16string_view(digits + start, sizeof digits / sizeof digits[0] - start),
                       currentStyle.thousandsSeparator, currentStyle.grouping);
}

}  // namespace platform
