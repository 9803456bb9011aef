#pragma once
// A few display texts (the status bar's link caption and its target, the
// about text and the home page address) are kept in the program as scrambled
// bytes and turned back into text when they are shown.
//
// Stored form: one byte per character, ending with a zero byte. The
// character at position i is byte ^ kScrambleKey1 ^ (kScrambleKey2 - i),
// taken as a 16-bit value; a result of 0 is a filler and is skipped.
// Scramble() makes the stored form from plain ASCII at compile time, so the
// plain text exists only in this source, not in the program file.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr unsigned char kScrambleKey1 = 0x5A;
constexpr std::uint16_t kScrambleKey2 = 0xE7;   // falls by one per character

// Clears `out`, then appends the characters of `stored` up to its zero byte.
// A null `stored` leaves `out` empty.
void DescrambleText(const unsigned char* stored, std::u16string& out);

template <std::size_t N>
struct ScrambledText {
    unsigned char bytes[N];
};

namespace scramble_detail {
// Not constexpr on purpose: reaching it during constant evaluation stops the
// build, which is what a character that cannot be stored must do.
inline unsigned char CannotBeStored() { return 0; }
}  // namespace scramble_detail

// The stored form of `plain`. Only characters whose high byte matches that
// of (kScrambleKey2 - i) can be stored, and none may give a zero byte; with
// the key above that is every printable ASCII character in texts shorter
// than 231 characters. Anything else fails to compile.
template <std::size_t N>
constexpr ScrambledText<N> Scramble(const char (&plain)[N]) {
    ScrambledText<N> out{};
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const unsigned value = unsigned(static_cast<unsigned char>(plain[i])) ^ kScrambleKey1 ^
                               (unsigned(kScrambleKey2 - i) & 0xFFFFu);
        out.bytes[i] = (value == 0 || value > 0xFF) ? scramble_detail::CannotBeStored()
                                                    : static_cast<unsigned char>(value);
    }
    out.bytes[N - 1] = 0;
    return out;
}
