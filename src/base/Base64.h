#pragma once
// Base64 (RFC 4648, the standard alphabet with '=' padding) both ways: header
// texts carry property lists in it, and the JSON and HAR exports write bodies
// in it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Decodes `text`, skipping white space (space, tab, CR, LF) anywhere in it.
// False, with `out` cleared, for any other character outside the alphabet, a
// '=' before the end, or a length that is no whole number of quanta.
bool DecodeBase64(std::u16string_view text, std::vector<unsigned char>& out);
// Appends the encoding of `count` bytes at `bytes` to `out`.
void AppendBase64(const void* bytes, std::size_t count, std::string& out);
