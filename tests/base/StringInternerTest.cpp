#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/StringInterner.h"
#include "base/StringPool.h"

namespace {

// The plain rule the index must agree with: search from the newest string
// back to the first, exactly; add the text when none is equal.
std::int32_t LinearIntern(StringPool& pool, const std::u16string& text) {
    for (std::int32_t i = pool.count - 1; i >= 0; --i)
        if (std::u16string_view(pool.get(i), std::size_t(pool.lengthOf(i))) == text) return i;
    return pool.add(text.c_str());
}

std::int32_t Intern(StringInterner& index, StringPool& pool, const std::u16string& text) {
    return index.Intern(pool, text.data(), std::int32_t(text.size()));
}

}  // namespace

TEST(StringInterner, EqualTextsShareOneStringAndCaseMatters) {
    StringPool pool;
    StringInterner index;
    std::int32_t apache = Intern(index, pool, u"Apache");
    EXPECT_EQ(Intern(index, pool, u"Apache"), apache);
    EXPECT_NE(Intern(index, pool, u"apache"), apache);
    EXPECT_NE(Intern(index, pool, u"Apache "), apache);
    std::int32_t empty = Intern(index, pool, u"");
    EXPECT_EQ(Intern(index, pool, u""), empty);
    EXPECT_EQ(pool.count, 4);
    EXPECT_EQ(index.Intern(pool, nullptr, 0), -1);
}

// A long sequence with many repeats, interleaved with strings added to the
// pool directly (duplicates included): every answer equals the linear
// newest-first search on a second pool fed the same way.
TEST(StringInterner, AgreesWithTheNewestFirstSearch) {
    StringPool hashed, linear;
    StringInterner index;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::u16string text = u"server/" + std::u16string(1, char16_t(u'a' + (seed >> 16) % 26)) +
                              std::u16string(std::size_t((seed >> 8) % 40), u'x');
        if (i % 997 == 0) {   // the pool gains a (possibly duplicate) string behind the index's back
            ASSERT_EQ(hashed.add(text.c_str()), linear.add(text.c_str()));
            continue;
        }
        ASSERT_EQ(Intern(index, hashed, text), LinearIntern(linear, text)) << i;
    }
    EXPECT_EQ(hashed.count, linear.count);
    EXPECT_LT(hashed.count, 20000 / 2);   // repeats really were found
}

TEST(StringInterner, StartsAfreshAfterThePoolIsCleared) {
    StringPool pool;
    StringInterner index;
    for (int i = 0; i < 100; ++i) Intern(index, pool, u"text" + std::u16string(std::size_t(i), u'!'));
    pool.clear();
    index.Clear();
    EXPECT_EQ(Intern(index, pool, u"text!!"), 0);
    EXPECT_EQ(Intern(index, pool, u"text"), 1);
    // A pool cleared without telling the index is noticed by its smaller count.
    pool.clear();
    EXPECT_EQ(Intern(index, pool, u"text"), 0);
    EXPECT_EQ(Intern(index, pool, u"text!!"), 1);
    EXPECT_EQ(Intern(index, pool, u"text"), 0);
}
