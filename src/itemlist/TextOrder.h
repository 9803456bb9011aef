#pragma once
// Ordering item indexes by a text of each item, the order CompareTextsNoCase
// gives (A-Z folded, then by character code), a few characters at a time:
// the items are sorted by their texts' first characters, folded and packed
// into two numbers (TextPrefix), then each run of items that agree on them by
// the next characters, and so on. Each text is read front to back once, so
// texts that share long beginnings (URLs) cost no more than others, where a
// comparison sort would compare those beginnings again for every pair.
// Both the command-line export's sort of the item array and the window's
// sort of its rows use it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Permute.h"
#include "base/TextCompare.h"

// Puts run[j] = (the old) run[keyed[j].second] for every j, in place (no
// copy of the run: at the first run that would be 4 bytes an item at the
// sort's peak). The places in `keyed` are spent: each is left negative.
inline void PermuteRun(std::int32_t* run, std::vector<std::pair<TextPrefix, std::int32_t>>& keyed) {
    std::int32_t held = 0;
    PermuteInPlace(
        keyed.size(), [&](std::size_t j) -> std::int32_t& { return keyed[j].second; },
        [&](std::size_t j) { held = run[j]; }, [&](std::size_t to, std::size_t from) { run[to] = run[from]; },
        [&](std::size_t to) { run[to] = held; });
}

// Sorts order[0 .. count) stably by textOf(item) (a std::u16string_view that
// stays valid during the sort), descending when asked. Items whose texts are
// equal keep their order among themselves; tied(begin, end) is then called
// for each stretch [begin, end) of `order` holding two or more of them, so
// the caller can order them by further keys. between() is called between
// the steps of the sort (every few thousand texts read, and after each run
// is ordered), where a window may look at its messages.
constexpr std::size_t kTextsBetweenSteps = 4096;

template <typename TextOf, typename Tied, typename Between>
void OrderByText(std::int32_t* order, std::size_t count, bool descending, TextOf textOf, Tied tied,
                 Between between) {
    struct Run {
        std::size_t begin, end;   // a stretch of `order`
        std::size_t skip;         // characters all its texts agree on
    };
    std::vector<Run> runs{{0, count, 0}};
    // Each item of a run with its characters and its place in the run. Equal
    // characters are ordered by that place, which keeps the order stable
    // without the buffer of a stable sort (as large again as `keyed`).
    std::vector<std::pair<TextPrefix, std::int32_t>> keyed;
    // The first run holds every item: room for it at once, rather than the
    // old and the new block side by side while a growing vector moves.
    keyed.reserve(count);
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        keyed.clear();
        for (std::size_t i = run.begin; i < run.end; ++i) {
            if ((i - run.begin) % kTextsBetweenSteps == kTextsBetweenSteps - 1) between();
            const std::u16string_view view = textOf(order[i]);
            keyed.emplace_back(TextPrefix(view.substr(run.skip < view.size() ? run.skip : view.size())),
                               std::int32_t(i - run.begin));
        }
        std::sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
            if (a.first != b.first) return descending ? b.first < a.first : a.first < b.first;
            return a.second < b.second;
        });
        if (keyed.size() >= kTextsBetweenSteps) between();
        PermuteRun(order + run.begin, keyed);
        for (std::size_t from = 0; from < keyed.size();) {
            std::size_t to = from + 1;
            while (to < keyed.size() && keyed[to].first == keyed[from].first) ++to;
            if (to - from > 1) {
                const Run agreeing{run.begin + from, run.begin + to, run.skip + kTextPrefixChars};
                if (keyed[from].first.Continues())
                    runs.push_back(agreeing);
                else
                    tied(agreeing.begin, agreeing.end);
            }
            from = to;
        }
        between();
    }
}
