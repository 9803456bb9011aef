#pragma once
// The program's built-in texts by string id (resources/StringTable.inc).
// Windows: the STRINGTABLE resource of the program file (LoadStringW).
// POSIX: the same table compiled into the program.

#include <cstddef>
#include <cstdint>

namespace platform {

// Copies the built-in text of string `id` into `buffer` (at most
// capacity - 1 characters and a terminator) and returns its length in
// characters; 0, with an empty text, when the table has no text for `id`
// (also for an id outside 0..65535) or capacity is 0.
std::size_t LoadBuiltInString(std::int32_t id, char16_t* buffer, std::size_t capacity);

}  // namespace platform
