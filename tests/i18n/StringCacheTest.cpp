// The string cache keeps its fixed pool, and texts that no longer fit are
// still returned whole (kept for the run), never as empty texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/GetString.h"
#include "i18n/LanguageFile.h"
#include "i18n/StringCache.h"
#include "support/TestFiles.h"

namespace {

// The result has exactly length characters: the id prefix, padded with a letter chosen by id mod
// 26, so different ids give different texts.
std::u16string TextOf(int id, std::size_t length) {
    std::u16string text = u"text " + IdKey(id) + u" ";
    text.resize(length, char16_t(u'a' + id % 26));
    return text;
}

// Stores every text, then checks each is found whole at the pointer Store gave.
void StoreAndCheck(StringCache& cache, int entries, std::size_t length) {
    std::vector<const char16_t*> stored;
    for (int id = 0; id < entries; ++id) {
        std::u16string text = TextOf(id, length);
        // Store returns a pointer to its own copy of the text, even once the pool is full.
        stored.push_back(cache.Store(id, text.data(), text.size()));
        ASSERT_NE(stored.back(), nullptr) << id;
    }
    for (int id = 0; id < entries; ++id) {
        // Find must give back the same pointer Store returned, including for texts that are not
        // counted in the pool.
        EXPECT_EQ(cache.Find(id), stored[std::size_t(id)]) << id;
        EXPECT_EQ(std::u16string(stored[std::size_t(id)]), TextOf(id, length)) << id;
    }
}

}  // namespace

// Of 300 texts of 12 characters, only 256 are counted. Each takes 13 characters of the pool (12
// plus the terminator), which makes 3328 used.
TEST(StringCache, FullByEntriesStillReturnsTheText) {
    StringCache cache;
    StoreAndCheck(cache, 300, 12);
    EXPECT_EQ(cache.count, 256);
    EXPECT_EQ(cache.used, 256 * 13);
}

TEST(StringCache, FullByCharactersStillReturnsTheText) {
    StringCache cache;
    // Each 4000-character text needs 4001 with its terminator, so texts nine to twelve fall
    // outside the pool but are still returned whole.
    StoreAndCheck(cache, 12, 4000);
    EXPECT_EQ(cache.count, 8);   // 8 * 4001 = 32008; a ninth would pass 32768
    EXPECT_EQ(cache.used, 8 * 4001);
    std::u16string small = u"fits";
    // "fits" needs 5 characters: 32008 + 5 stays within 32768, so it is counted as the ninth
    // entry.
    EXPECT_NE(cache.Store(500, small.data(), small.size()), nullptr);
    EXPECT_EQ(cache.count, 9) << "a short text still fits in the pool after a long one did not";
}

TEST(StringCache, EmptyTextsAreNotStored) {
    StringCache cache;
    // A zero-length text returns null and is neither found nor counted.
    EXPECT_EQ(cache.Store(1, u"", 0), nullptr);
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(cache.count, 0);
}

TEST(StringCache, GetStringServesMoreStringsThanTheCacheHolds) {
    testsupport::ScratchFolder dir;
    std::string file = "[strings]\n";
    for (int id = 20001; id <= 20300; ++id) {
        std::string key = std::to_string(id);
        file += key + "=Translated " + key + "\n";
    }
    testsupport::WriteFileBytes(dir / "many_lng.ini", file);
    GetLanguageFile().Load(testsupport::ToWide(dir / "many_lng.ini"));
    std::vector<const char16_t*> first;
    // All 300 ids come back as pointers, even though the cache counts only 256 of them.
    for (int id = 20001; id <= 20300; ++id) first.push_back(GetString(id));
    for (int id = 20001; id <= 20300; ++id) {
        const char16_t* again = GetString(id);
        EXPECT_EQ(again, first[std::size_t(id - 20001)]) << "the same text is served again, not stored twice";
        EXPECT_EQ(std::u16string(again), u"Translated " + IdKey(id));
    }
    EXPECT_EQ(GetLanguageFile().Cache().count, 256);
    // Loading an empty path leaves no translation in place for the tests that follow.
    GetLanguageFile().Load(u"");
}
