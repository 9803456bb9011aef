/*
 * Keeps every string as its characters plus a terminating zero in one character block, with its
 * start offset in a second block. Each add path goes through append, which grows both blocks,
 * writes the terminator and offset, and returns room for the caller to fill. A string's length is
 * the next string's offset, or charUsed for the last, minus its own offset minus one.
 */
#include "base/StringPool.h"

#include <cstdlib>
#include <cstring>

#include "base/ByteCopy.h"
#include "base/Containers.h"
#include "platform/Text.h"

std::int32_t StringPool::add(const char16_t* text) {
    if (!text) return -1;
    std::size_t len = platform::WideLength(text);
    // Refuses a length that could not fit an int32 together with its terminator.
    if (len > std::size_t(INT32_MAX - 1)) return -1;
    return add(text, std::int32_t(len));
}

std::int32_t StringPool::add(const char16_t* text, std::int32_t length) {
    if (!text) return -1;
    char16_t* out = append(length);
    if (!out) return -1;
    CopyBytes(out, text, std::size_t(length) * sizeof(char16_t));
    // The string append just added is the last, so its index is count - 1.
    return count - 1;
}

std::int32_t StringPool::addAscii(const unsigned char* bytes, std::int32_t length) {
    if (!bytes) return -1;
    char16_t* __restrict out = append(length);
    if (!out) return -1;
    for (std::int32_t i = 0; i < length; ++i) out[i] = bytes[i];
    return count - 1;
}

char16_t* StringPool::append(std::int32_t length) {
    if (length < 0) return nullptr;
    std::int64_t start = charUsed;
    // The +1 is the terminator; 64-bit arithmetic keeps the INT32_MAX check from overflowing.
    std::int64_t end = start + length + 1;
    if (end > INT32_MAX) return nullptr;
    if (!GrowStorage(chars, charCapacity, charGrowthStep, end)) return nullptr;
    if (!GrowStorage(offsets, offsetCapacity, offsetGrowthStep, count)) return nullptr;
    chars[start + length] = 0;
    charUsed = std::int32_t(end);
    offsets[count++] = std::int32_t(start);
    return chars + start;
}

const char16_t* StringPool::get(std::int32_t index) const {
    if (index < 0 || index >= count) return nullptr;
    return chars + offsets[index];
}

std::int32_t StringPool::lengthOf(std::int32_t index) const {
    if (index < 0 || index >= count) return 0;
    std::int32_t end = (index + 1 < count) ? offsets[index + 1] : charUsed;
    // For example, "ab" at offset 0 with the next string at 3 gives 3 - 0 - 1 = 2.
    return end - offsets[index] - 1;
}

void StringPool::clear() {
    std::free(chars);
    std::free(offsets);
    chars = nullptr;
    offsets = nullptr;
    charCapacity = charUsed = offsetCapacity = count = 0;
}
