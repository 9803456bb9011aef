/*
 * GroupValue writes a value's digits into a small buffer with PutDigitsBefore and passes them to
 * GroupDigits. GroupDigits finds cut positions from the right by the grouping bytes, then writes
 * the sign, the groups and the separators from left to right, stopping at outChars - 1 characters.
 */
#include "platform/NumberFormat.h"

#include <climits>

namespace platform {

std::int32_t GroupDigits(std::u16string_view digits, std::u16string_view separator, std::string_view grouping,
                         char16_t* out, std::int32_t outChars) {
    if (!out || outChars <= 0) return 0;
    std::u16string_view sign;
    if (!digits.empty() && digits[0] == u'-') {
        sign = digits.substr(0, 1);
        digits.remove_prefix(1);
    }
    // Split the digits into groups from the right, then write them left to right.
    std::size_t cuts[64];
    std::size_t cutCount = 0;
    std::size_t remaining = digits.size();
    std::size_t g = 0;
    int size = 0;
    while (remaining > 0 && cutCount < sizeof cuts / sizeof cuts[0]) {
        if (g < grouping.size()) size = static_cast<unsigned char>(grouping[g++]);
        // `size` keeps its last value once the bytes run out, so the last group size repeats. A 0
        // or CHAR_MAX byte stops grouping.
        if (size <= 0 || size == CHAR_MAX) break;   // no (further) grouping
        // The leftmost group may be as long as `size`. With grouping {3}, "1234567" is cut at 4
        // and then at 1, and is written as "1,234,567".
        if (remaining <= std::size_t(size)) break;
        remaining -= std::size_t(size);
        cuts[cutCount++] = remaining;
    }
    std::int32_t at = 0;
    auto put = [&](std::u16string_view text) {
        for (char16_t c : text) {
            // One place is always left for the terminator, even when the text is cut.
            if (at >= outChars - 1) return;
            out[at++] = c;
        }
    };
    put(sign);
    std::size_t start = 0;
    for (std::size_t i = cutCount; i-- > 0;) {
        put(digits.substr(start, cuts[i] - start));
        put(separator);
        start = cuts[i];
    }
    put(digits.substr(start));
    out[at] = 0;
    return at;
}

std::int32_t GroupValue(std::int64_t value, std::u16string_view separator, std::string_view grouping, char16_t* out,
                        std::int32_t outChars) {
    char16_t digits[24];
    char16_t* const end = digits + sizeof digits / sizeof digits[0];
    // The negation is done in unsigned arithmetic, so INT64_MIN gives its magnitude
    // 9223372036854775808 without overflow.
    char16_t* start = PutDigitsBefore(end, value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value));
    if (value < 0) *--start = u'-';
    return GroupDigits(std::u16string_view(start, std::size_t(end - start)), separator, grouping, out, outChars);
}

char16_t* PutDigitsBefore(char16_t* end, std::uint64_t value, int width) {
    char16_t* at = end;
    do {
        *--at = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (end - at < width) *--at = u'0';
    return at;
}

}  // namespace platform
