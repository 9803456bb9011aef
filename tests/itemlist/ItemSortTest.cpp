// Comparing and sorting items by keys, and resolving "/sort" values to keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/TextCompare.h"
#include "platform/Text.h"
#include "support/FakeItemList.h"

using namespace testsupport;

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(CompareTextsNoCase, FoldsOnlyAsciiLettersAndOrdersByCode) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"a", u"A", 0},
        {u"Apache", u"apache", 0},
        {u"a", u"B", -1},            // folded: a < b
        {u"B", u"a", 1},
        {u"Z", u"_", 1},             // 'z' (0x7A) after '_' (0x5F): folding happens before ordering
        {u"\u00C9", u"\u00E9", -1},  // no folding outside A-Z
        {u"abc", u"abcd", -1},
        {u"", u"", 0},
        {u"", u"a", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareTextsNoCase(c.a, c.b)), c.expected);
        EXPECT_EQ(Sign(CompareTextsNoCase(c.b, c.a)), -c.expected);
    }
    // A text's folded first characters order texts as the comparison does
    // whenever they differ, and are the same for texts equal but for case.
    const std::u16string texts[] = {u"",        u"a",         u"A",         u"ab",       u"aB_",
                                    u"ab\u00E9", u"abcd",      u"ABCD",      u"abcde",    u"abcD_",
                                    u"abcdefgh", u"ABCDEFGHi", u"abcdefgH_", u"abcdEfg",  u"abcdefg\u00E9",
                                    u"Z",        u"_",         u"\u00C9",    u"\uFFFFa", u"abcdefghZZ",
                                    u"abcdefghijklmnop", u"ABCDEFGHIJKLMNOPq", u"abcdefghijklMnop_",
                                    u"abcdefghijklmno",  u"abcdefghijkl\u00E9",   u"abcdefghijklmnopqrst"};
    for (const std::u16string& a : texts)
        for (const std::u16string& b : texts) {
            const TextPrefix pa(a), pb(b);
            if (pa != pb)
                EXPECT_EQ(Sign(CompareTextsNoCase(a, b)), pa < pb ? -1 : 1);
            else if (a.size() < kTextPrefixChars || b.size() < kTextPrefixChars)
                EXPECT_EQ(CompareTextsNoCase(a, b), 0);   // nothing follows the characters seen
        }
    EXPECT_TRUE(ContainsNoCase(u"Last Modified Time", u"time"));
    EXPECT_TRUE(ContainsNoCase(u"URL", u""));
    EXPECT_FALSE(ContainsNoCase(u"Etag", u"tags"));
}

// ---------------------------------------------------------------- "/sort" values

struct SortValueCase {
    const char* name;
    const char16_t* value;
    bool descending;
    SortKey expected;
};

class AddSortKeyTest : public testing::TestWithParam<SortValueCase> {};

TEST_P(AddSortKeyTest, ResolvesToColumn) {
    FakeItemList list;
    // Column 9 moved to the left edge, column 1 hidden: positions count visible columns only.
    list.columnState.entries[9] = {100, 0};
    list.columnState.entries[0] = {100, 1};
    list.columnState.entries[1] = {0, 1};
    ASSERT_TRUE(list.AddSortKey(GetParam().value, GetParam().descending));
    ASSERT_EQ(list.commandLineSortKeyCount, 1);
    EXPECT_EQ(list.commandLineSortKeys[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AddSortKeyTest,
    testing::Values(SortValueCase{"PositionZeroIsLeftmostVisible", u"0", false, 9},
                    SortValueCase{"PositionSkipsHiddenColumn", u"2", false, 2},
                    SortValueCase{"TwoDigitPosition", u"10", true, 11 | kSortDescending},
                    SortValueCase{"PositionOutOfRangeIsColumnZero", u"11", false, 0},
                    SortValueCase{"LeadingDigitsOnly", u"3x", false, 3},
                    SortValueCase{"ThreeDigitsIsATitle", u"100", false, 0},
                    SortValueCase{"ExactTitleIgnoringCase", u"url", true, 2 | kSortDescending},
                    SortValueCase{"ExactTitle", u"Content Type", false, 1},
                    SortValueCase{"ContainedInSeveral", u"content", false, 8},
                    SortValueCase{"LastContainingTitleWins", u"Time", false, 7},
                    SortValueCase{"EmptyValueIsLastColumn", u"", true, 11 | kSortDescending},
                    SortValueCase{"NoMatchIsColumnZero", u"Nothing", false, 0}),
    [](const testing::TestParamInfo<SortValueCase>& info) { return std::string(info.param.name); });

TEST(AddSortKey, ThirtyThirdKeyIsIgnored) {
    FakeItemList list;
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(list.AddSortKey(u"2", false));
    EXPECT_FALSE(list.AddSortKey(u"3", false));
    EXPECT_EQ(list.commandLineSortKeyCount, 32);
}

// ---------------------------------------------------------------- sorting the array

class SortByKeysTest : public testing::Test {
protected:
    void SetUp() override {
        list_.Add({{0, u"b"}, {2, u"http://B"}, {3, u"10"}, {7, u"300"}});
        list_.Add({{0, u"a"}, {2, u"http://a"}, {3, u"9"}, {7, u"100"}});
        list_.Add({{0, u"c"}, {2, u"http://A"}, {3, u"-1"}, {7, u"200"}});
        list_.Add({{0, u"d"}, {2, u"http://c"}, {3, u"9"}, {7, u"0"}});
    }
    std::vector<std::u16string> Names() { return list_.Column(0); }
    FakeItemList list_;
};

// Many texts, short and long, sharing first characters and differing in
// case: the items come out in the comparison's order both ways, and items
// whose texts compare equal (equal but for case, or the same) keep the order
// they had, as a stable sort leaves them.
TEST(SortByKeys, ManyTextsFollowTheComparisonAscendingAndDescendingStably) {
    const char16_t alphabet[] = u"aAbB_Z\u00E9";
    std::uint32_t state = 7;
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        FakeItemList list;
        std::vector<std::u16string> texts;
        for (int i = 0; i < 3000; ++i) {
            // Half the texts are "a" and "A" only, then one letter of any
            // kind: long runs that agree when folded, apart by length or
            // by their last letter.
            std::u16string text;
            state = state * 1103515245u + 12345u;
            const bool narrow = (state >> 28) % 2 != 0;
            for (std::uint32_t n = (state >> 16) % 24; n > 0; --n) {
                state = state * 1103515245u + 12345u;
                text += alphabet[(state >> 16) % (narrow ? 2 : 7)];
            }
            if (narrow) text += alphabet[(state >> 20) % 7];
            list.Add({{0, text}, {1, std::u16string(1, char16_t(u'\x100' + i))}});   // column 1 names the item
            texts.push_back(text);
        }
        list.AddSortKey(u"Filename", descending);
        list.SortItemsByKeys();
        std::vector<int> expected(texts.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = int(i);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int order = CompareTextsNoCase(texts[std::size_t(a)], texts[std::size_t(b)]);
            return descending ? order > 0 : order < 0;
        });
        std::vector<int> got;
        for (const std::u16string& name : list.Column(1)) got.push_back(int(name[0]) - 0x100);
        EXPECT_EQ(got, expected);
    }
}

TEST_F(SortByKeysTest, TypedColumnOrdersAsUnsignedNumber) {
    list_.AddSortKey(u"Content Length", false);
    list_.SortItemsByKeys();
    // 9 before 10 (not as text), and -1 is the largest unsigned value. Ties keep no promised order.
    std::vector<std::u16string> names = Names();
    EXPECT_EQ(names[2], u"b");
    EXPECT_EQ(names[3], u"c");
    EXPECT_EQ(list_.Column(3)[0], u"9");
}

TEST_F(SortByKeysTest, TextColumnFoldsCaseAndSecondKeyBreaksTies) {
    list_.AddSortKey(u"URL", false);
    list_.AddSortKey(u"Filename", true);
    list_.SortItemsByKeys();
    // "http://a" and "http://A" are equal on the URL; the file name, descending, decides.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"c", u"a", u"b", u"d"}));
}

TEST_F(SortByKeysTest, DescendingTimeKeepsRecordsWhole) {
    list_.AddSortKey(u"Last Modified Time", true);
    list_.SortItemsByKeys();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"b", u"c", u"a", u"d"}));
    EXPECT_EQ(list_.Column(2), (std::vector<std::u16string>{u"http://B", u"http://A", u"http://a", u"http://c"}));
    EXPECT_EQ(list_.Column(3), (std::vector<std::u16string>{u"10", u"-1", u"9", u"9"}));
}

TEST_F(SortByKeysTest, WithoutKeysTheSavedSortKeyIsUsed) {
    list_.sortKey = 3 | kSortDescending;   // a saved "Sort" of 4099
    list_.SortItemsByKeys();
    EXPECT_EQ(list_.Column(3), (std::vector<std::u16string>{u"-1", u"10", u"9", u"9"}));
}

TEST_F(SortByKeysTest, ColumnBeyondTheLastComparesEqual) {
    list_.sortKey = 40;
    list_.SortItemsByKeys();
    EXPECT_EQ(list_.CompareItemsByKeys(list_.ItemAt(0), list_.ItemAt(1)), 0);
    std::vector<std::u16string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
}
