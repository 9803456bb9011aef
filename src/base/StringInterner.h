#pragma once
// A hash index over a StringPool of interned texts, so that interning a text
// costs a hash and (usually) one comparison instead of a search through every
// string of the pool.
//
// Interning returns the index of a string in the pool equal to the text
// (exactly, case included), adding the text when the pool has none. The
// answer is the one a search from the newest string back to the oldest would
// give: strings the pool gained by other means are indexed before each
// lookup, a newer equal string replacing an older one, and when the pool has
// been cleared (Clear, or a pool now holding fewer strings) the index
// starts afresh.

#include <cstdint>

class StringPool;

class StringInterner {
public:
    StringInterner() = default;
    ~StringInterner() { Clear(); }
    StringInterner(const StringInterner&) = delete;
    StringInterner& operator=(const StringInterner&) = delete;

    // The index in `pool` of a string equal to the `length` characters of
    // `text`; -1 when `text` is null or storage cannot be had. When the index
    // cannot grow, the pool is searched newest first instead.
    std::int32_t Intern(StringPool& pool, const char16_t* text, std::int32_t length);
    // Forgets every string (the pool is not touched). Call it whenever the
    // pool is cleared.
    void Clear();

private:
    struct Slot {
        std::int32_t index;   // pool index, -1 = empty slot
        std::uint32_t hash;
    };
    static std::uint32_t Hash(const char16_t* text, std::int32_t length);
    static std::int32_t SearchNewestFirst(const StringPool& pool, const char16_t* text, std::int32_t length);
    void Insert(std::uint32_t hash, std::int32_t index, const StringPool& pool);
    bool Reserve(std::int32_t entries);
    bool CatchUp(const StringPool& pool);

    Slot* slots_ = nullptr;
    std::uint32_t slotCount_ = 0;      // a power of two, or 0
    std::int32_t entryCount_ = 0;      // occupied slots
    std::int32_t indexedCount_ = 0;    // pool strings 0 .. indexedCount_-1 are in the index
};
