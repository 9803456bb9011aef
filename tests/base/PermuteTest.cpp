#include "base/Permute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

// Every permutation of up to 6 elements and random ones of up to 300: each
// place gets the element its source names, each element is held aside at
// most once per cycle, and every source is spent.
TEST(PermuteInPlace, PutsEveryElementWhereItsSourceSays) {
    std::mt19937 random(7);
    auto check = [](const std::vector<std::int32_t>& sources) {
        const std::size_t n = sources.size();
        std::vector<int> values(n);
        for (std::size_t i = 0; i < n; ++i) values[i] = int(i) * 10 + 3;
        std::vector<int> expected(n);
        for (std::size_t j = 0; j < n; ++j) expected[j] = values[std::size_t(sources[j])];

        std::vector<std::int32_t> spent = sources;
        int held = -1, holds = 0;
        PermuteInPlace(
            n, [&](std::size_t j) -> std::int32_t& { return spent[j]; },
            [&](std::size_t j) {
                held = values[j];
                ++holds;
            },
            [&](std::size_t to, std::size_t from) { values[to] = values[from]; },
            [&](std::size_t to) { values[to] = held; });
        EXPECT_EQ(values, expected);
        EXPECT_TRUE(std::all_of(spent.begin(), spent.end(), [](std::int32_t s) { return s < 0; }));
        int cycles = 0;   // cycles of two or more elements: one hold each
        std::vector<bool> seen(n);
        for (std::size_t s = 0; s < n; ++s) {
            if (seen[s] || std::size_t(sources[s]) == s) continue;
            ++cycles;
            for (std::size_t j = s; !seen[j]; j = std::size_t(sources[j])) seen[j] = true;
        }
        EXPECT_EQ(holds, cycles);
    };
    for (std::size_t n = 0; n <= 6; ++n) {
        std::vector<std::int32_t> sources(n);
        std::iota(sources.begin(), sources.end(), 0);
        do check(sources);
        while (std::next_permutation(sources.begin(), sources.end()));
    }
    for (std::size_t n : {17u, 64u, 300u}) {
        std::vector<std::int32_t> sources(n);
        std::iota(sources.begin(), sources.end(), 0);
        std::shuffle(sources.begin(), sources.end(), random);
        check(sources);
    }
}
