#pragma once
// Byte blocks as settings text: each byte as two upper-case hexadecimal
// digits, bytes separated by one space, no space after the last ("2C 00").

#include <cstdint>
#include <string>

// Encodes `count` bytes; the text holds at most limits::kHexTextChars
// characters, so bytes beyond the 2731st are left out. False, with an empty
// text, when count is 0 or below.
bool EncodeHex(const void* bytes, std::int32_t count, std::u16string& text);

// Decodes `text` into `bytes`: spaces are skipped, every other character
// starts a pair read as one hexadecimal number the way the C library's
// strtoul reads it (an invalid pair gives what its valid beginning gives, 0 at
// worst; a lone last character is read alone). Stops when `count` bytes are
// filled or the text ends. `count` is the capacity in and, on success, the
// number of bytes decoded out. False (count unchanged) when the text is
// empty or gives no byte.
bool DecodeHex(const char16_t* text, std::int32_t& count, void* bytes);
