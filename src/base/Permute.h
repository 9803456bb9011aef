#pragma once
// Moving a sequence into a new order in place.

#include <cstddef>
#include <cstdint>

// Puts into every place j the element that stood at place sourceAt(j), one
// cycle of the permutation at a time, so that only one element is ever held
// aside. sourceAt(j) is a reference to an int32 that this spends: each is
// left negative. hold(j) sets place j's element aside, move(to, from) copies
// the element at `from` to `to`, putHeld(to) puts the held one at `to`.
template <typename SourceAt, typename Hold, typename Move, typename PutHeld>
void PermuteInPlace(std::size_t count, SourceAt sourceAt, Hold hold, Move move, PutHeld putHeld) {
    for (std::size_t start = 0; start < count; ++start) {
        std::int32_t& first = sourceAt(start);
        if (first < 0) continue;
        if (std::size_t(first) == start) {   // already in its place
            first = -1;
            continue;
        }
        hold(start);
        std::size_t to = start;
        for (;;) {
            std::int32_t& source = sourceAt(to);
            const std::size_t from = std::size_t(source);
            source = -1;
            if (from == start) {
                putHeld(to);
                break;
            }
            move(to, from);
            to = from;
        }
    }
}
