/*
 * Converts between bytes and standard Base64 text. Decoding gathers four sextets into a 24-bit
 * group and writes one to three bytes from it, depending on how many of them were '='. Encoding
 * turns each three bytes into four characters and pads the last one or two bytes. Empty input
 * decodes to no bytes and succeeds.
 */
#include "base/Base64.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of an alphabet character; -1 for any other.
int Sextet(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

}  // namespace

bool DecodeBase64(std::u16string_view text, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    unsigned quantum = 0;   // sextets gathered
    unsigned padding = 0;   // '=' seen
    std::uint32_t bits = 0;
    for (const char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
        if (c == u'=') {
            if (quantum < 2) {   // "=" where a quantum has fewer than two sextets
                out.clear();
                return false;
            }
            ++padding;
            ++quantum;
            // A '=' adds a zero sextet so the group still fills 24 bits; "TQ==" gives bits
            // 0x4D0000 with padding 2, so only the byte 0x4D is written.
            bits <<= 6;
        } else {
            const int v = Sextet(c);
            // Once padding is nonzero it stays nonzero, so a letter after any '=' fails, even in a
            // later group.
            if (v < 0 || padding > 0) {
                out.clear();
                return false;
            }
            bits = bits << 6 | std::uint32_t(v);
            ++quantum;
        }
        if (quantum == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            if (padding < 2) out.push_back(static_cast<unsigned char>(bits >> 8));
            if (padding < 1) out.push_back(static_cast<unsigned char>(bits));
            quantum = 0;
            bits = 0;
            if (padding > 0) padding = 3;   // nothing may follow the padding
        }
    }
    // A short final group fails, e.g. "TQ=" ends with quantum 3.
    if (quantum != 0 || (padding > 0 && padding != 3)) {
        out.clear();
        return false;
    }
    return true;
}

void AppendBase64(const void* bytes, std::size_t count, std::string& out) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    // Every started group of three bytes takes four characters: 5 bytes reserve (5+2)/3*4 = 8.
    out.reserve(out.size() + (count + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const std::uint32_t v = std::uint32_t(p[i]) << 16 | std::uint32_t(p[i + 1]) << 8 | p[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // For one or two leftover bytes, the byte 0x4D alone gives "TQ==", and two bytes give three
    // characters and one '='.
    if (i < count) {
        std::uint32_t v = std::uint32_t(p[i]) << 16;
        if (i + 1 < count) v |= std::uint32_t(p[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < count ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
}
