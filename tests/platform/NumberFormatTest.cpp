#include <gtest/gtest.h>

#include <string>

#include "platform/NumberFormat.h"
#include "platform/Text.h"

using platform::FormatGroupedNumber;
using platform::GroupDigits;
using platform::NumberStyle;

namespace {

std::string Narrow(const std::u16string& s) { return platform::WideToUtf8(s); }

// Restores the user's format when a test that set its own ends.
struct StyleScope {
    explicit StyleScope(const NumberStyle& style) { platform::SetNumberStyleForTesting(&style); }
    ~StyleScope() { platform::SetNumberStyleForTesting(nullptr); }
};

}  // namespace

TEST(GroupDigits, FollowsTheGroupingRule) {
    struct Case { const char16_t* digits; const char16_t* separator; const char* grouping; const char16_t* out; } cases[] = {
        {u"1234567", u",", "\3", u"1,234,567"},         // the last size repeats
        {u"123456", u",", "\3", u"123,456"},            // no separator in front of a full group
        {u"123", u",", "\3", u"123"},
        {u"0", u",", "\3", u"0"},
        {u"-1234", u",", "\3", u"-1,234"},             // the sign stays in front
        {u"-123", u",", "\3", u"-123"},                // ... and gets no separator after it
        {u"1234567", u",", "\3\2", u"12,34,567"},       // 3, then twos
        {u"1234567", u".", "\3\x7F", u"1234.567"},      // CHAR_MAX ends grouping after one group
        {u"1234567", u",", "", u"1234567"},              // no grouping at all
        {u"1234567", u"\u202F", "\3", u"1\u202F234\u202F567"},
        {u"-2147483648", u"'", "\3", u"-2'147'483'648"},
    };
    for (const auto& c : cases)
    {
        char16_t text[64];
        const std::int32_t n = GroupDigits(c.digits, c.separator, c.grouping, text, 64);
        EXPECT_EQ(Narrow(std::u16string(text, std::size_t(n))), Narrow(c.out)) << Narrow(c.digits);
        EXPECT_EQ(text[n], u'\0');
    }
    // Cut to the room given, terminated.
    char16_t cut[6];
    EXPECT_EQ(GroupDigits(u"1234567", u",", "\3", cut, 6), 5);
    EXPECT_EQ(Narrow(cut), "1,234");
}

TEST(FormatGroupedNumber, AppliesAGivenStyleOnEveryPlatform) {
    {
        StyleScope scope(NumberStyle{u".", "\3"});
        EXPECT_EQ(Narrow(FormatGroupedNumber(1234567)), "1.234.567");
        EXPECT_EQ(Narrow(FormatGroupedNumber(-1)), "-1");
        EXPECT_EQ(Narrow(FormatGroupedNumber(0)), "0");
        EXPECT_EQ(Narrow(FormatGroupedNumber(-2147483648LL)), "-2.147.483.648");
    }
    {
        StyleScope scope(NumberStyle{u",", "\3\2"});
        EXPECT_EQ(Narrow(FormatGroupedNumber(1234567)), "12,34,567");
    }
}

// The user's own format is the locale's, so only its shape is fixed here: the
// digits in groups of three behind one separator, and no fraction digits.
// (Native tests run in the C locale; the Windows tests in a pinned en-US.)
TEST(FormatGroupedNumber, UserFormatGroupsThousandsWithoutFraction) {
    platform::SetNumberStyleForTesting(nullptr);
    std::u16string text = FormatGroupedNumber(1234567);
    ASSERT_GE(text.size(), 9u) << Narrow(text);
    ASSERT_EQ(text.substr(0, 1), u"1") << Narrow(text);
    ASSERT_EQ(text.substr(text.size() - 3), u"567") << Narrow(text);
    std::u16string separator = text.substr(1, text.find(u"234") - 1);
    EXPECT_FALSE(separator.empty()) << Narrow(text);
    EXPECT_EQ(text, u"1" + separator + u"234" + separator + u"567");
    EXPECT_EQ(FormatGroupedNumber(999), u"999");
    EXPECT_NE(FormatGroupedNumber(-1), FormatGroupedNumber(1));
}
