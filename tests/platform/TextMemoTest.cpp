/*
 * Checks that TextMemo stores one answer per text and calls the lookup function only on a miss:
 * four texts asked over 50 rounds are each looked up once. With a single slot, two alternating
 * texts push each other out and are looked up again every round. Forget drops the stored answers,
 * so the next Get asks again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/TextMemo.h"

TEST(TextMemo, AsksOncePerTextEvenWhenTextsShareASlot) {
    // One slot: every text hashes to it, as two of a cache's content types may.
    platform::TextMemo<int, 1, 1> single;
    platform::TextMemo<int, 4, 4> memo;
    std::map<std::u16string, int> asked;
    auto lookUp = [&](std::u16string_view key) {
        ++asked[std::u16string(key)];
        return int(key.size());
    };
    for (int round = 0; round < 50; ++round)
        for (const char16_t* type : {u"text/html", u"font/woff2", u"image/gif", u"a"})
            EXPECT_EQ(memo.Get(type, lookUp), int(std::u16string_view(type).size()));
    for (const auto& [key, times] : asked) EXPECT_EQ(times, 1) << std::string(key.begin(), key.end());

    asked.clear();
    for (int round = 0; round < 3; ++round)
        for (const char16_t* type : {u"text/html", u"font/woff2"}) single.Get(type, lookUp);
    EXPECT_EQ(asked[u"text/html"], 3) << "with one way, two texts in one slot push each other out";
    memo.Forget();
    asked.clear();
    memo.Get(u"a", lookUp);
    EXPECT_EQ(asked[u"a"], 1);
}
