#pragma once
// StringCache: the texts GetString has found, kept for the rest of the run.
// Up to 256 texts with at most 32768 characters (terminators included) stand
// in one pool; entries are never removed and texts never move, so a returned
// text stays valid until the process ends. Texts that arrive when the pool is
// full go to an overflow store with the same lifetime, so a lookup never
// yields an empty text merely because many strings were asked for.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Limits.h"

class StringCache {
public:
    StringCache();
    StringCache(const StringCache&) = delete;
    StringCache& operator=(const StringCache&) = delete;

    // The stored text of `key`, or null when none is stored.
    const char16_t* Find(std::int32_t key) const;
    // Stores `length` characters of `text` under `key` and returns the stored
    // copy; null for an empty text (nothing is stored then). In the pool when
    // count < 256 and used + length + 2 < 32768, else in the overflow store.
    const char16_t* Store(std::int32_t key, const char16_t* text, std::size_t length);

    std::int32_t keys[limits::kStringCacheEntries] = {};     // a string id, or id + 65536 for built-in texts
    std::int32_t offsets[limits::kStringCacheEntries] = {};  // where each text starts in pool
    std::int32_t count = 0;
    std::unique_ptr<char16_t[]> pool;   // limits::kStringCachePoolChars characters
    std::int32_t used = 0;
    std::unique_ptr<char16_t[]> work;   // limits::kStringWorkChars characters: the text being looked up

private:
    // Node-based: a stored string's characters never move.
    std::unordered_map<std::int32_t, std::u16string> overflow_;
};
