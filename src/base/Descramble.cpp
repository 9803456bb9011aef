/*
 * Rebuilds display text from its stored scrambled bytes by the header's rule, skipping filler
 * characters.
 */
#include "base/Descramble.h"

void DescrambleText(const unsigned char* stored, std::u16string& out) {
    out.clear();
    if (!stored) return;
    std::uint16_t key2 = kScrambleKey2;
    for (std::size_t i = 0; stored[i] != 0; ++i, --key2) {
        const char16_t c = char16_t(stored[i] ^ kScrambleKey1 ^ key2);
        if (c != 0) out.push_back(c);
    }
}
