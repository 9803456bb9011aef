/*
 * Turns byte blocks into spaced hexadecimal settings text and back. EncodeHex writes only whole
 * bytes within kHexTextChars, and DecodeHex reads character pairs, skipping spaces, until the
 * caller's capacity is full.
 */
#include "settings/HexText.h"

#include <cstdlib>

#include "Limits.h"

bool EncodeHex(const void* bytes, std::int32_t count, std::u16string& text) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    text.clear();
    if (!bytes || count <= 0) return false;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::int32_t i = 0; i < count; ++i) {
        // Each byte takes two digits; the space before it belongs to the previous byte.
        std::size_t needed = text.size() + (text.empty() ? 2 : 3);
        // A byte whose space and two digits would pass the limit ends the text.
        if (needed > std::size_t(limits::kHexTextChars)) break;
        if (!text.empty()) text.push_back(u' ');
        text.push_back(kDigits[p[i] >> 4]);
        text.push_back(kDigits[p[i] & 0x0F]);
    }
    return true;
}

bool DecodeHex(const char16_t* text, std::int32_t& count, void* bytes) {
    if (!text || !bytes || count <= 0) return false;
    auto* out = static_cast<unsigned char*>(bytes);
    std::int32_t decoded = 0;
    std::size_t i = 0;
    while (text[i] != 0 && decoded < count) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        // Characters outside ASCII cannot be digits; '?' keeps them from being read as any.
        char pair[3] = {0, 0, 0};
        pair[0] = text[i] < 0x80 ? char(text[i]) : '?';
        if (text[i + 1] != 0) pair[1] = text[i + 1] < 0x80 ? char(text[i + 1]) : '?';
        // strtoul stops at the first non-digit: "G1" gives 0 and "1G" gives 1.
        out[decoded++] = static_cast<unsigned char>(std::strtoul(pair, nullptr, 16));
        i += text[i + 1] != 0 ? 2 : 1;
    }
    if (decoded == 0) return false;
    count = decoded;
    return true;
}
