#pragma once
// Copies (and comparisons) of a few bytes at a time, the usual size of a report cell or a
// header text, written as fixed-size moves that the compiler puts inline
// (two of them overlapping for the sizes between), instead of a call into
// the C library for each: reports and the item pools copy several short
// texts per row, and a call costs more than such a copy, on Wine's C library
// several times more. Copies beyond a few hundred bytes go to memcpy.
#include <cstddef>
#include <cstring>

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
        unsigned char head[16], tail[16];
        std::memcpy(head, s, 16);
        std::memcpy(tail, s + count - 16, 16);
        std::memcpy(d, head, 16);
        std::memcpy(d + count - 16, tail, 16);
    } else if (count >= 8) {
        unsigned char head[8], tail[8];
        std::memcpy(head, s, 8);
        std::memcpy(tail, s + count - 8, 8);
        std::memcpy(d, head, 8);
        std::memcpy(d + count - 8, tail, 8);
    } else if (count >= 4) {
        unsigned char head[4], tail[4];
        std::memcpy(head, s, 4);
        std::memcpy(tail, s + count - 4, 4);
        std::memcpy(d, head, 4);
        std::memcpy(d + count - 4, tail, 4);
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
