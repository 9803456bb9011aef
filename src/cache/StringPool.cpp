/*
 * Keeps many UTF-16 strings in one growing character buffer: add copies each string in with a
 * terminating zero and records where it starts, and its index is its position in that list of
 * starts. get and lengthOf look strings up by index, and clear frees both buffers.
 */
#include "cache/StringPool.h"

#include <cstdlib>
#include <cstring>

#include "cache/Containers.h"
#include "platform/Text.h"

std::int32_t StringPool::add(const char16_t* text) {
    if (!text) return -1;
    std::size_t len = platform::WideLength(text);
    // The limit leaves room for the terminating zero, so the cast and the +1 in the other add stay
    // within int32.
    if (len > std::size_t(INT32_MAX - 1)) return -1;
    return add(text, std::int32_t(len));
}

std::int32_t StringPool::add(const char16_t* text, std::int32_t length) {
    if (!text || length < 0) return -1;
    std::int64_t start = charUsed;
    // Computed in 64 bits so that a length near INT32_MAX cannot overflow before the check; the +1
    // is the terminator.
    std::int64_t end = start + length + 1;
    if (end > INT32_MAX) return -1;
    if (!GrowStorage(chars, charCapacity, charGrowthStep, end)) return -1;
    if (!GrowStorage(offsets, offsetCapacity, offsetGrowthStep, count)) return -1;
    std::memcpy(chars + start, text, std::size_t(length) * sizeof(char16_t));
    chars[start + length] = 0;
    charUsed = std::int32_t(end);
    offsets[count] = std::int32_t(start);
    return count++;
}

const char16_t* StringPool::get(std::int32_t index) const {
    if (index < 0 || index >= count) return nullptr;
    return chars + offsets[index];
}

std::int32_t StringPool::lengthOf(std::int32_t index) const {
    if (index < 0 || index >= count) return 0;
    // A string ends where the next begins, or at charUsed for the last; minus its terminator. "ab"
    // then "c" gives chars "ab\0c\0", offsets [0,3], charUsed 5: lengthOf(0) = 3-0-1 = 2,
    // lengthOf(1) = 5-3-1 = 1.
    std::int32_t end = (index + 1 < count) ? offsets[index + 1] : charUsed;
    return end - offsets[index] - 1;
}

void StringPool::clear() {
    std::free(chars);
    std::free(offsets);
    chars = nullptr;
    offsets = nullptr;
    // The growth steps are not reset, so later adds grow by the same steps.
    charCapacity = charUsed = offsetCapacity = count = 0;
}
