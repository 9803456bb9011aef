#include "base/StringInterner.h"

#include <cstdlib>
#include <cstring>

#include "base/ByteCopy.h"
#include "base/StringPool.h"

namespace {

bool SameText(const StringPool& pool, std::int32_t index, const char16_t* text, std::int32_t length) {
    return pool.lengthOf(index) == length && SameBytes(pool.get(index), text, std::size_t(length) * sizeof(char16_t));
}

}  // namespace

std::uint32_t StringInterner::Hash(const char16_t* text, std::int32_t length) {
    // Four characters at a time, each word mixed in by a multiplication, and
    // the result stirred so that its low bits (the slot) depend on all of it.
    // Only this process ever sees the values, so the host's byte order does
    // not matter.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = std::uint64_t(length) * kMultiplier;
    std::int32_t i = 0;
    for (; i + 4 <= length; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        h = ((h << 5 | h >> 59) ^ word) * kMultiplier;
    }
    for (; i < length; ++i) h = ((h << 5 | h >> 59) ^ text[i]) * kMultiplier;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return std::uint32_t(h);
}

std::int32_t StringInterner::SearchNewestFirst(const StringPool& pool, const char16_t* text, std::int32_t length) {
    for (std::int32_t i = pool.count - 1; i >= 0; --i)
        if (SameText(pool, i, text, length)) return i;
    return -1;
}

void StringInterner::Clear() {
    std::free(slots_);
    slots_ = nullptr;
    slotCount_ = 0;
    entryCount_ = 0;
    indexedCount_ = 0;
}

// Places `index` under `hash`; an equal string already indexed is replaced,
// since the newer of two equal strings is the one to find.
void StringInterner::Insert(std::uint32_t hash, std::int32_t index, const StringPool& pool) {
    std::uint32_t mask = slotCount_ - 1;
    const char16_t* text = pool.get(index);
    std::int32_t length = pool.lengthOf(index);
    for (std::uint32_t s = hash & mask;; s = (s + 1) & mask) {
        Slot& slot = slots_[s];
        if (slot.index < 0) {
            slot.index = index;
            slot.hash = hash;
            ++entryCount_;
            return;
        }
        if (slot.hash == hash && SameText(pool, slot.index, text, length)) {
            slot.index = index;
            return;
        }
    }
}

// Room for `entries` at a load of at most one half. Rehashing uses the stored
// hashes only; the texts are not read.
bool StringInterner::Reserve(std::int32_t entries) {
    std::uint64_t needed = std::uint64_t(entries) * 2;
    if (needed <= slotCount_) return true;
    std::uint64_t count = slotCount_ ? slotCount_ : 64;
    while (count < needed) count *= 2;
    if (count > (std::uint64_t(1) << 30)) return false;
    Slot* grown = static_cast<Slot*>(std::malloc(std::size_t(count) * sizeof(Slot)));
    if (!grown) return false;
    for (std::uint64_t i = 0; i < count; ++i) grown[i].index = -1;
    std::uint32_t mask = std::uint32_t(count) - 1;
    for (std::uint32_t i = 0; i < slotCount_; ++i) {
        if (slots_[i].index < 0) continue;
        std::uint32_t s = slots_[i].hash & mask;
        while (grown[s].index >= 0) s = (s + 1) & mask;
        grown[s] = slots_[i];
    }
    std::free(slots_);
    slots_ = grown;
    slotCount_ = std::uint32_t(count);
    return true;
}

// Brings the index in line with the pool: starts afresh when the pool holds
// fewer strings than were indexed (it was cleared), and indexes strings the
// pool gained without Intern. False when the index cannot hold them.
bool StringInterner::CatchUp(const StringPool& pool) {
    if (pool.count < indexedCount_) Clear();
    while (indexedCount_ < pool.count) {
        if (!Reserve(entryCount_ + 1)) return false;
        Insert(Hash(pool.get(indexedCount_), pool.lengthOf(indexedCount_)), indexedCount_, pool);
        ++indexedCount_;
    }
    return true;
}

std::int32_t StringInterner::Intern(StringPool& pool, const char16_t* text, std::int32_t length) {
    if (!text || length < 0) return -1;
    if (!CatchUp(pool) || !Reserve(entryCount_ + 1)) {
        std::int32_t found = SearchNewestFirst(pool, text, length);
        return found >= 0 ? found : pool.add(text, length);
    }
    std::uint32_t hash = Hash(text, length);
    std::uint32_t mask = slotCount_ - 1;
    std::uint32_t s = hash & mask;
    for (; slots_[s].index >= 0; s = (s + 1) & mask)
        if (slots_[s].hash == hash && SameText(pool, slots_[s].index, text, length)) return slots_[s].index;
    std::int32_t added = pool.add(text, length);
    if (added < 0) return -1;
    slots_[s].index = added;
    slots_[s].hash = hash;
    ++entryCount_;
    indexedCount_ = pool.count;
    return added;
}
