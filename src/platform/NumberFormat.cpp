#include "platform/NumberFormat.h"

#include <climits>

namespace platform {

std::u16string GroupDigits(std::u16string_view digits, std::u16string_view separator, std::string_view grouping) {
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
        if (size <= 0 || size == CHAR_MAX) break;   // no (further) grouping
        if (remaining <= std::size_t(size)) break;
        remaining -= std::size_t(size);
        cuts[cutCount++] = remaining;
    }
    std::u16string out(sign);
    std::size_t start = 0;
    for (std::size_t i = cutCount; i-- > 0;) {
        out.append(digits.substr(start, cuts[i] - start));
        out.append(separator);
        start = cuts[i];
    }
    out.append(digits.substr(start));
    return out;
}

}  // namespace platform
