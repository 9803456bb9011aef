/*
 * Stores texts for GetString, first in a fixed pool found by a linear scan over key and offset
 * arrays, and once the pool is full in a map.
 */
#include "i18n/StringCache.h"

// The `()` zero-fills both buffers.
StringCache::StringCache()
    : pool(new char16_t[limits::kStringCachePoolChars]()), work(new char16_t[limits::kStringWorkChars]()) {}

const char16_t* StringCache::Find(std::int32_t key) const {
    for (std::int32_t i = 0; i < count; ++i)
        if (keys[i] == key) return pool.get() + offsets[i];
    auto it = overflow_.find(key);
    return it == overflow_.end() ? nullptr : it->second.c_str();
}

const char16_t* StringCache::Store(std::int32_t key, const char16_t* text, std::size_t length) {
    if (!text || length == 0) return nullptr;
    // Each text takes length + 1 characters. With used = 32000 and length = 766, 32768 is not
    // below 32768, so the text goes to overflow.
    if (count < limits::kStringCacheEntries &&
        std::size_t(used) + length + 2 < std::size_t(limits::kStringCachePoolChars)) {
        char16_t* slot = pool.get() + used;
        std::u16string_view(text, length).copy(slot, length);
        slot[length] = 0;
        keys[count] = key;
        offsets[count] = used;
        ++count;
        used += std::int32_t(length) + 1;
        return slot;
    }
    auto& kept = overflow_[key];
    kept.assign(text, length);
    return kept.c_str();
}
