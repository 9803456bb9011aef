#pragma once
// The small containers shared by the property-list reader, the string pools
// and the item list: a growable UTF-16 string, an exact-size byte block and a
// growable list of 32-bit integers. They report failure by result, never by
// exception; positions (indexes, lengths) survive growth, pointers do not.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "Limits.h"
#include "platform/Memory.h"

// The capacity that makes index `index` writable: from `capacity`, add
// max(`step`, current capacity) until it exceeds `index`. The first growth of
// an empty container is exactly `step`, later ones double, so filling a
// container of n elements costs O(n). Returns -1 when the result would not
// fit in 32 bits or the arguments are unusable.
std::int32_t GrowCapacity(std::int32_t capacity, std::int32_t step, std::int64_t index);

// Grows `block` (malloc'ed, `capacity` elements) so that `index` is writable,
// keeping the old elements. False, with the block unchanged, on failure.
// T must be trivially copyable: the block is moved bytewise.
template <typename T>
bool GrowStorage(T*& block, std::int32_t& capacity, std::int32_t step, std::int64_t index) {
    static_assert(std::is_trivially_copyable<T>::value, "the block is moved bytewise");
    if (index < capacity) return true;
    std::int32_t newCapacity = GrowCapacity(capacity, step, index);
    if (newCapacity < 0) return false;
    T* grown = static_cast<T*>(
        platform::GrowBlock(block, std::size_t(capacity) * sizeof(T), std::size_t(newCapacity) * sizeof(T)));
    if (!grown) return false;
    block = grown;
    capacity = newCapacity;
    return true;
}

// A growable, always-terminated UTF-16 text.
class WideBuffer {
public:
    WideBuffer() = default;
    ~WideBuffer() { release(); }
    WideBuffer(const WideBuffer&) = delete;
    WideBuffer& operator=(const WideBuffer&) = delete;

    // Copies `count` characters (-1: up to the terminator); a null text changes nothing.
    void set(const char16_t* text, std::int32_t count = -1);
    // Appends `count` characters (-1: up to the terminator) behind length().
    void append(const char16_t* text, std::int32_t count = -1);
    // Converts bytes from the ANSI code page. When at least one character
    // results, the buffer holds exactly those; otherwise it is unchanged.
    // Returns the number of characters converted.
    std::int32_t AssignMultiByte(const char* bytes, std::int32_t byteCount);
    // Makes index `count` writable; a buffer that had no storage gets an empty text.
    bool reserve(std::int32_t count);
    // The text, or a static empty text when no storage exists. Invalidated by
    // the next call that grows the buffer.
    const char16_t* c_str() const;
    // The stored length when keepLength is set, otherwise counted up to the terminator.
    std::int32_t length() const;
    void release();

    char16_t* text = nullptr;
    std::int32_t capacity = 0;
    std::int32_t storedLength = 0;   // the `length` field: characters in use
    bool keepLength = false;
    std::int32_t growthStep = limits::kWideBufferGrowthStep;
};

// A block of exactly `size` bytes.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer() { release(); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Releases the present block and takes one of exactly `count` bytes.
    // False (and an empty buffer) when it cannot be had.
    bool allocate(std::uint32_t count);
    void release();

    unsigned char* bytes = nullptr;
    std::uint32_t size = 0;
};

// A growable list of 32-bit integers.
class IntList {
public:
    IntList() = default;
    ~IntList() { release(); }
    IntList(const IntList&) = delete;
    IntList& operator=(const IntList&) = delete;

    // Stores `value` at index `count`; false when storage cannot be had.
    bool append(std::int32_t value);
    void release();

    std::int32_t* items = nullptr;
    std::int32_t capacity = 0;
    std::int32_t growthStep = 32;
    std::int32_t count = 0;
};
