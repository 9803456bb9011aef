#pragma once
// Copies (and comparisons) of a few bytes at a time, the usual size of a report cell or a
// header text, written as fixed-size moves that the compiler puts inline
// (two of them overlapping for the sizes between), instead of a call into
// the C library for each: reports and the item pools copy several short
// texts per row, and a call costs more than such a copy, on Wine's C library
// several times more. Copies beyond a few hundred bytes go to memcpy.
#include <cstddef>
#include <cstring>

// The first and the last `kSize` bytes of a copy of `count` bytes
// (kSize <= count <= 2 * kSize), which together cover all of it; both are
// read before either is written.
template <std::size_t kSize>
inline void CopyEnds(unsigned char* d, const unsigned char* s, std::size_t count) {
    unsigned char head[kSize], tail[kSize];
    std::memcpy(head, s, kSize);
    std::memcpy(tail, s + count - kSize, kSize);
    std::memcpy(d, head, kSize);
    std::memcpy(d + count - kSize, tail, kSize);
}

inline void CopyBytes(void* to, const void* from, std::size_t count) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    if (count > 256) {
        std::memcpy(d, s, count);
    } else if (count > 32) {
        // Sixteen bytes at a time, the last sixteen overlapping what is copied.
        unsigned char chunk[16];
        for (std::size_t i = 0; i + 16 < count; i += 16) {
            std::memcpy(chunk, s + i, 16);
            std::memcpy(d + i, chunk, 16);
        }
        std::memcpy(chunk, s + count - 16, 16);
        std::memcpy(d + count - 16, chunk, 16);
    } else if (count >= 16) {
        CopyEnds<16>(d, s, count);
    } else if (count >= 8) {
        CopyEnds<8>(d, s, count);
    } else if (count >= 4) {
        CopyEnds<4>(d, s, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) d[i] = s[i];
    }
}

// Whether the `count` bytes at `a` and `b` are the same: eight at a time
// inline, for the short texts an interner compares once per row.
inline bool SameBytes(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        unsigned long long u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v) return false;
    }
    for (; i < count; ++i)
        if (x[i] != y[i]) return false;
    return true;
}
