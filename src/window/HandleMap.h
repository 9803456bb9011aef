#pragma once
// HandleMap: finds the program's object behind a window or dialog handle.
//
// Two process-wide maps exist (one for windows, one for dialogs; see
// window/win32/WindowProcedures.h for when a handle is bound and unbound).
// The map is an array of (object, handle) pairs; a pair whose object is null
// is free. It grows by a fixed step of limits::kHandleMapGrowthStep pairs and
// never shrinks: the program has a handful of windows, so a linear search
// over a short array is all it needs.

#include <cstdint>

class HandleMap {
public:
    struct Pair {
        void* object;
        void* handle;
    };

    HandleMap() = default;
    ~HandleMap();
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    // Stores the pair in the first free entry; when none is free, grows the
    // array by the growth step (new pairs zero-filled) and uses the first new
    // entry. False only when the memory for growing cannot be had; a null
    // object is refused (it would read as a free pair).
    bool Bind(void* object, void* handle);
    // Clears the first entry whose object is `object` (both members null).
    void Unbind(void* object);
    // The object of the first entry whose handle is `handle`, or null.
    void* Lookup(void* handle) const;

    std::int32_t capacity() const { return capacity_; }

private:
    Pair* entries_ = nullptr;
    std::int32_t capacity_ = 0;
};
