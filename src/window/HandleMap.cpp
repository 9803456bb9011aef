/*
 * A linear-search table that leads from a window or dialog handle back to its object. Free slots
 * are marked by a null object and are reused before the array grows.
 */
#include "window/HandleMap.h"

#include <cstdlib>
#include <cstring>

#include "Limits.h"

HandleMap::~HandleMap() {
    // The maps are process-wide statics; an object destroyed after them
    // (at exit) still unbinds, and must then find an empty map.
    std::free(entries_);
    entries_ = nullptr;
    capacity_ = 0;
}

bool HandleMap::Bind(void* object, void* handle) {
    if (!object) return false;
    for (std::int32_t i = 0; i < capacity_; ++i) {
        if (!entries_[i].object) {
            entries_[i] = Pair{object, handle};
            return true;
        }
    }
    const std::int32_t grown = capacity_ + limits::kHandleMapGrowthStep;
    // calloc zero-fills the new pairs so they read as free; if it fails, the old array stays as it
    // was.
    Pair* block = static_cast<Pair*>(std::calloc(std::size_t(grown), sizeof(Pair)));
    if (!block) return false;
    if (entries_) std::memcpy(block, entries_, std::size_t(capacity_) * sizeof(Pair));
    std::free(entries_);
    entries_ = block;
    // The old capacity is the index of the first new pair.
    entries_[capacity_] = Pair{object, handle};
    capacity_ = grown;
    return true;
}

void HandleMap::Unbind(void* object) {
    for (std::int32_t i = 0; i < capacity_; ++i) {
        // Bind does not check for duplicates, so an object is unbound before it is bound again.
        if (entries_[i].object == object) {
            entries_[i] = Pair{nullptr, nullptr};
            return;
        }
    }
}

void* HandleMap::Lookup(void* handle) const {
    for (std::int32_t i = 0; i < capacity_; ++i)
        if (entries_[i].handle == handle && entries_[i].object) return entries_[i].object;
    return nullptr;
}
