#pragma once
// Text conversions between the program's UTF-16 text and the narrow forms it
// meets at its edges: the ANSI code page (property-list ASCII strings,
// comma-delimited output) and UTF-8 (SQLite file names, POSIX file names).
// On Windows the ANSI code page is CP_ACP; on POSIX it is UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Bytes in the ANSI code page to UTF-16. Bytes that do not convert become
// U+FFFD on POSIX and what the code page maps them to on Windows.
std::u16string AnsiToWide(const char* bytes, std::size_t count);

// UTF-16 to the ANSI code page. Characters the code page cannot hold become
// "?" on Windows; on POSIX the result is UTF-8 and loses nothing.
std::string WideToAnsi(std::u16string_view text);

// Portable UTF-8 <-> UTF-16. Malformed input becomes U+FFFD (never throws);
// an unpaired surrogate is written as U+FFFD in UTF-8.
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view text);

// Length of a zero-terminated UTF-16 text.
std::size_t WideLength(const char16_t* text);

// Copies `text` into a buffer of `capacity` characters, cut to capacity - 1
// characters and terminated. Returns the characters copied; nothing is
// written (0) when `capacity` is 0.
std::size_t CopyCut(std::u16string_view text, char16_t* buffer, std::size_t capacity);
// Copies the whole of `text` and a terminator into a buffer of `capacity`
// characters and returns true; when it does not fit, the buffer becomes the
// empty text and the result is false. For paths, which are never cut.
bool CopyWhole(std::u16string_view text, char16_t* buffer, std::size_t capacity);

// `value` in decimal digits, a minus sign first when it is negative; no grouping.
std::u16string DecimalText(long long value);

// ASCII-only case folding, as the program's case-insensitive comparisons use it:
// only A-Z and a-z are folded, no locale applies.
inline char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);

}  // namespace platform
