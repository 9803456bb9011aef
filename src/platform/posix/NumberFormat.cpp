#include "platform/NumberFormat.h"

#include <clocale>
#include <cstdio>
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
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    return GroupDigits(Utf8ToWide(digits), currentStyle.thousandsSeparator, currentStyle.grouping);
}

}  // namespace platform
