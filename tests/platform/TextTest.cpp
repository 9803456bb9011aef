/*
 * Checks the UTF-8 and UTF-16 conversions: round trips up to a supplementary-plane character, and
 * each malformed UTF-8 form (stray byte, truncated sequence, overlong form, encoded surrogate)
 * becoming one U+FFFD. A lone UTF-16 surrogate becomes the UTF-8 form of U+FFFD, and
 * case-insensitive comparison folds ASCII letters only.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"

using platform::Utf8ToWide;
using platform::WideToUtf8;

TEST(Utf8Conversion, RoundTripsEveryPlane) {
    const std::u16string samples[] = {u"", u"plain ascii", u"Gr\u00FC\u00DFe \u2603 \u03A9", u"\U0001F600 emoji"};
    for (const auto& s : samples) EXPECT_EQ(Utf8ToWide(WideToUtf8(s)), s);
    EXPECT_EQ(WideToUtf8(u"\u00E9"), "\xC3\xA9");
}

TEST(Utf8Conversion, MalformedInputBecomesReplacementCharacters) {
    struct Case { std::string in; std::u16string out; } cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},           // byte that starts nothing
        {"\xC3", u"\uFFFD"},                   // truncated sequence at the end
        {"\xC0\xAF", u"\uFFFD"},               // overlong form
        {"\xED\xA0\x80x", u"\uFFFDx"},         // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.in), c.out) << c.in;
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(AsciiCaseFolding, FoldsOnlyLatinLetters) {
    EXPECT_TRUE(platform::EqualsIgnoreAsciiCase(u"Content-Type", u"content-TYPE"));
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase(u"\u00C4", u"\u00E4"));
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase(u"ab", u"abc"));
}
