#pragma once
// Many UTF-16 strings in one character block, addressed by index. Indexes stay
// valid while the pool grows; a text pointer from get() is invalidated by the
// next add(). Strings are never removed one by one: clear() drops them all.

#include <cstdint>

#include "Limits.h"

class StringPool {
public:
    StringPool() = default;
    ~StringPool() { clear(); }
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    // Adds a copy of the zero-terminated `text` (always a new string, also
    // when an equal one exists) and returns its index; -1 when storage
    // cannot be had or `text` is null.
    std::int32_t add(const char16_t* text);
    // Adds `length` characters of `text`.
    std::int32_t add(const char16_t* text, std::int32_t length);
    // Adds `length` ASCII bytes, each widened to one character.
    std::int32_t addAscii(const unsigned char* bytes, std::int32_t length);
    // The text of string `index`, or null when the index is negative or not below count.
    const char16_t* get(std::int32_t index) const;
    // Length in characters of string `index` (0 for an index out of range).
    std::int32_t lengthOf(std::int32_t index) const;
    // Releases both blocks; capacities, charUsed and count become zero; the growth steps stay.
    void clear();
    // Drops every string but keeps both blocks for the next ones, so that a
    // pool refilled once per row does not allocate per row.
    void empty() {
        charUsed = 0;
        count = 0;
    }

    std::int32_t charCapacity = 0;
    std::int32_t charUsed = 0;
    std::int32_t offsetCapacity = 0;
    std::int32_t* offsets = nullptr;
    char16_t* chars = nullptr;
    std::int32_t charGrowthStep = limits::kPoolCharGrowthStep;
    std::int32_t offsetGrowthStep = limits::kPoolOffsetGrowthStep;
    std::int32_t count = 0;

private:
    // A new string of `length` characters, terminated, whose characters the
    // caller writes; null when storage cannot be had.
    char16_t* append(std::int32_t length);
};
