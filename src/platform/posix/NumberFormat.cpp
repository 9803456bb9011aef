/*
 * Formats integers with thousands groups, using the separator and grouping of the current locale,
 * read on first use and cached in file-local state. A test can set its own style, or pass null so
 * the next call reads the locale again.
 */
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
        // grouping is the locale's byte string of group sizes, the same form as the "\3" fallback
        // below.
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

std::int32_t FormatGroupedNumber(std::int64_t value, char16_t* out, std::int32_t outChars) {
    if (!styleRead) {
        currentStyle = ReadLocaleStyle();
        styleRead = true;
    }
    return GroupValue(value, currentStyle.thousandsSeparator, currentStyle.grouping, out, outChars);
}

}  // namespace platform
