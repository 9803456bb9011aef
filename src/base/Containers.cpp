/*
 * Implements capacity growth and the three containers that use it. GrowCapacity picks a new size,
 * and GrowStorage enlarges a block to that size for WideBuffer and IntList. ByteBuffer instead
 * takes exact-size blocks from malloc. Each release frees the block and resets the fields, so the
 * object can be filled again.
 */
#include "base/Containers.h"

#include <cstdlib>
#include <cstring>

#include "platform/Text.h"

std::int32_t GrowCapacity(std::int32_t capacity, std::int32_t step, std::int64_t index) {
    if (step <= 0 || capacity < 0 || index < 0) return -1;
    std::int64_t cap = capacity;
    // With step 32 and index 40, an empty container grows to 32, then 64. From 64, index 100 gives
    // 128, because doubling beats the step.
    while (cap <= index) {
        cap += (cap > step) ? cap : step;
        // The sum is checked in 64 bits before being narrowed to int32.
        if (cap > INT32_MAX) return -1;
    }
    return std::int32_t(cap);
}

// ---------------------------------------------------------------- WideBuffer

bool WideBuffer::reserve(std::int32_t count) {
    bool hadStorage = text != nullptr;
    if (!GrowStorage(text, capacity, growthStep, count)) return false;
    // A new block is not zeroed, so its first character is made a terminator; a grown block keeps
    // its old text.
    if (!hadStorage && text) text[0] = 0;
    return true;
}

void WideBuffer::set(const char16_t* source, std::int32_t count) {
    if (!source) return;
    if (count < 0) count = std::int32_t(platform::WideLength(source));
    if (!reserve(count)) return;
    std::memmove(text, source, std::size_t(count) * sizeof(char16_t));
    // reserve(count) made index count writable, so the terminator fits.
    text[count] = 0;
    storedLength = count;
}

void WideBuffer::append(const char16_t* source, std::int32_t count) {
    if (!source) return;
    if (count < 0) count = std::int32_t(platform::WideLength(source));
    // Without keepLength, start is found by counting up to the terminator.
    std::int32_t start = length();
    std::int64_t total = std::int64_t(start) + count;
    // The sum is taken in 64 bits so a huge count cannot wrap; when refused, the text is
    // unchanged.
    if (total > INT32_MAX - 1 || !reserve(std::int32_t(total))) return;
    std::memmove(text + start, source, std::size_t(count) * sizeof(char16_t));
    text[total] = 0;
    storedLength = std::int32_t(total);
}

std::int32_t WideBuffer::AssignMultiByte(const char* bytes, std::int32_t byteCount) {
    if (!bytes || byteCount <= 0) return 0;
    std::u16string wide = platform::AnsiToWide(bytes, std::size_t(byteCount));
    // A failed or empty conversion leaves the buffer untouched and returns 0.
    if (wide.empty()) return 0;
    set(wide.data(), std::int32_t(wide.size()));
    return std::int32_t(wide.size());
}

const char16_t* WideBuffer::c_str() const { return text ? text : u""; }

std::int32_t WideBuffer::length() const {
    if (!text) return 0;
    return keepLength ? storedLength : std::int32_t(platform::WideLength(text));
}

void WideBuffer::release() {
    std::free(text);
    text = nullptr;
    capacity = 0;
    storedLength = 0;
}

// ---------------------------------------------------------------- ByteBuffer

bool ByteBuffer::allocate(std::uint32_t count) {
    release();
    // A zero count leaves an empty buffer and still succeeds.
    if (count == 0) return true;
    bytes = static_cast<unsigned char*>(std::malloc(count));
    if (!bytes) return false;
    size = count;
    return true;
}

void ByteBuffer::release() {
    // A reader releases its buffer for every blob, nearly always empty: no call then.
    if (bytes) std::free(bytes);
    bytes = nullptr;
    size = 0;
}

// ---------------------------------------------------------------- IntList

bool IntList::append(std::int32_t value) {
    // Index count is made writable first; on failure count and items stay as they were.
    if (!GrowStorage(items, capacity, growthStep, count)) return false;
    items[count++] = value;
    return true;
}

void IntList::release() {
    std::free(items);
    items = nullptr;
    capacity = 0;
    count = 0;
}
