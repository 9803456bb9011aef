/*
 * Formats Finish's 32-byte digest as hexadecimal text, two digits per byte, the high half first.
 */
#include "platform/Sha256.h"

std::string Sha256::FinishHex() {
    unsigned char digest[32];
    Finish(digest);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(64, '0');
    for (int i = 0; i < 32; ++i) {
        hex[2 * std::size_t(i)] = kDigits[digest[i] >> 4];
        hex[2 * std::size_t(i) + 1] = kDigits[digest[i] & 15];
    }
    return hex;
}
