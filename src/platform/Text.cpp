/*
 * Converts between UTF-16 and UTF-8 by hand, writing U+FFFD for anything malformed, and holds
 * small helpers for copying text into caller buffers. CopyCut cuts text to fit, while CopyWhole
 * writes all or nothing. Decimal formatting and ASCII-only case-insensitive comparison, built on
 * FoldAscii, are also here.
 */
#include "platform/Text.h"

#include <charconv>

namespace platform {

std::string WideToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one forms one code point; for example D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // The range decides the byte count: below 0x80 one byte, below 0x800 two, below 0x10000
        // three, otherwise four.
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string Utf8ToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        char32_t c;
        std::size_t need;
        char32_t min;
        if (b < 0x80) { out.push_back(b); ++i; continue; }
        // The lead byte's pattern gives the number of continuation bytes and the smallest code
        // point allowed for that length. A stray continuation byte (0x80-0xBF) or 0xF8-0xFF
        // becomes one U+FFFD.
        if ((b & 0xE0) == 0xC0) { c = b & 0x1F; need = 1; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; need = 2; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; need = 3; min = 0x10000; }
        else { out.push_back(0xFFFD); ++i; continue; }
        std::size_t j = 1;
        for (; j <= need; ++j) {
            // j stops at the end of input or at the first byte that is not a continuation byte,
            // leaving j <= need for a short sequence.
            if (i + j >= n || (s[i + j] & 0xC0) != 0x80) break;
            c = (c << 6) | (s[i + j] & 0x3F);
        }
        // Rejects over-long forms (C0 80 gives 0, below the minimum 0x80), values above U+10FFFF,
        // and encoded surrogates.
        if (j <= need || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            i += (j > 1) ? j : 1;   // skip the lead byte and the continuation bytes it had
            continue;
        }
        i += need + 1;
        // For example, U+1F600 minus 0x10000 is 0xF600, which splits into D800 + 0x3D = D83D and
        // DC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

std::size_t WideLength(const char16_t* text) {
    std::size_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

std::size_t CopyCut(std::u16string_view text, char16_t* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    // One place is kept for the terminator; with capacity 1, n is 0 and only the terminator is
    // written.
    std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    text.copy(buffer, n);
    buffer[n] = 0;
    return n;
}

bool CopyWhole(std::u16string_view text, char16_t* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return false;
    // Room for the terminator is needed, so a text of exactly `capacity` characters does not fit.
    const bool fits = text.size() < capacity;
    const std::size_t n = fits ? text.size() : 0;
    text.copy(buffer, n);
    buffer[n] = 0;
    return fits;
}

// 24 bytes cover the 19 digits and sign of any long long; each ASCII byte widens to one UTF-16
// unit.
std::u16string DecimalText(long long value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::u16string(static_cast<const char*>(digits), end);
}

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

}  // namespace platform
