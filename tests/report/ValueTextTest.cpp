// The rules by which values and titles go into each format: what each rule
// replaces wherever it stands (the scan looks at eight characters at a
// time), and cuts that never split a replacement or a pair of surrogates.

#include <gtest/gtest.h>

#include <string>

#include "report/ValueText.h"
#include "support/FakeItemList.h"

using testsupport::Utf16Bytes;

namespace {

constexpr TextRule kRules[] = {TextRule::Comma, TextRule::Line, TextRule::TabLine, TextRule::Html, TextRule::Xml};
const char* RuleName(TextRule rule) {
    static const char* const kNames[] = {"Comma", "Line", "TabLine", "Html", "Xml"};
    return kNames[int(rule)];
}

std::u16string Ruled(std::u16string_view text, TextRule rule, std::size_t room = std::u16string::npos) {
    std::u16string out;
    AppendRuledText(out, text, rule, room);
    return out;
}

// What each rule writes for one character, in the order of kRules.
struct CharacterCase {
    char16_t c;
    std::u16string written[5];
};
const CharacterCase kCharacters[] = {
    //  character   Comma      Line        TabLine     Html        Xml
    {u'<',        {u"<",     u"<",       u"<",       u"&lt;",    u"&lt;"}},
    {u'>',        {u">",     u">",       u">",       u"&gt;",    u"&gt;"}},
    {u'"',        {u"\"\"",  u"\"",      u"\"",      u"&quot;",  u"&quot;"}},
    {u'&',        {u"&",     u"&",       u"&",       u"&amp;",   u"&amp;"}},
    {u',',        {u",",     u",",       u",",       u",",       u","}},
    {u'\n',       {u"\n",    u"\u240A",  u"\u240A",  u"<br>",    u"&#10;"}},
    {u'\r',       {u"\r",    u"\u240D",  u"\u240D",  u"\r",      u"&#13;"}},
    {u'\t',       {u"\t",    u"\t",      u"\u2409",  u"\t",      u"\t"}},
    {0x01,        {u"\x01",  u"\u2401",  u"\u2401",  u"\x01",    u"\u2401"}},
    {0x0B,        {u"\x0B",  u"\u240B",  u"\u240B",  u"\x0B",    u"\u240B"}},
    {0x1F,        {u"\x1F",  u"\u241F",  u"\u241F",  u"\x1F",    u"\u241F"}},
    {0x7F,        {u"\x7F",  u"\u2421",  u"\u2421",  u"\x7F",    u"\x7F"}},
    {0xFFFE,      {u"\uFFFE", u"\uFFFE", u"\uFFFE",  u"\uFFFE",  u"\uFFFD"}},
    {0xFFFF,      {u"\uFFFF", u"\uFFFF", u"\uFFFF",  u"\uFFFF",  u"\uFFFD"}},
    {0xD800,      {u"\uFFFD", u"\uFFFD", u"\uFFFD",  u"\uFFFD",  u"\uFFFD"}},   // a lone first half
    {0xDFFF,      {u"\uFFFD", u"\uFFFD", u"\uFFFD",  u"\uFFFD",  u"\uFFFD"}},   // a lone second half
    // Characters whose low byte or range resembles a replaced one stay.
    {0x013C,      {u"\u013C", u"\u013C", u"\u013C",  u"\u013C",  u"\u013C"}},
    {0x3C00,      {u"\u3C00", u"\u3C00", u"\u3C00",  u"\u3C00",  u"\u3C00"}},
    {0x2400,      {u"\u2400", u"\u2400", u"\u2400",  u"\u2400",  u"\u2400"}},
    {0xD7FF,      {u"\uD7FF", u"\uD7FF", u"\uD7FF",  u"\uD7FF",  u"\uD7FF"}},
    {0xE000,      {u"\uE000", u"\uE000", u"\uE000",  u"\uE000",  u"\uE000"}},
    {0xFFFD,      {u"\uFFFD", u"\uFFFD", u"\uFFFD",  u"\uFFFD",  u"\uFFFD"}},
};

}  // namespace

TEST(TextRules, ReplaceEachCharacterWhereverItStands) {
    for (std::size_t r = 0; r < std::size(kRules); ++r) {
        for (const CharacterCase& c : kCharacters) {
            for (std::size_t at = 0; at < 20; ++at) {
                std::u16string source(20, u'x');
                source[at] = c.c;
                const std::u16string expected = source.substr(0, at) + c.written[r] + source.substr(at + 1);
                EXPECT_EQ(Ruled(source, kRules[r]), expected) << RuleName(kRules[r]) << " " << int(c.c) << " at " << at;
                MemoryReportOutput output;
                WriteRuledText(output, source, kRules[r]);
                output.Flush();
                EXPECT_EQ(output.bytes, Utf16Bytes(expected)) << RuleName(kRules[r]) << " " << int(c.c);
                // What the scan takes for plain the rule leaves alone (the writers rely on it).
                if (PlainLength(source, kRules[r]) == source.size())
                    EXPECT_EQ(expected, source) << RuleName(kRules[r]) << " " << int(c.c);
            }
        }
    }
}

TEST(TextRules, TheCommaRulesPlainTextHoldsNothingToQuote) {
    for (const char16_t* text : {u"a,b", u"a\rb", u"a\nb", u"a\"b"}) EXPECT_EQ(PlainLength(text, TextRule::Comma), 1u);
    EXPECT_EQ(PlainLength(u"a b;c\t", TextRule::Comma), 6u);
}

TEST(TextRules, PairsOfSurrogatesStayWhole) {
    const std::u16string text = u"a\U0001F600b\U0010FFFF";
    for (TextRule rule : kRules) {
        EXPECT_EQ(Ruled(text, rule), text) << RuleName(rule);
        // Halves the wrong way round are two lone halves.
        EXPECT_EQ(Ruled(u"\xDE00\xD83D", rule), u"\uFFFD\uFFFD") << RuleName(rule);
        // A cut that would keep only the first half keeps neither.
        EXPECT_EQ(Ruled(text, rule, 2), u"a") << RuleName(rule);
        EXPECT_EQ(Ruled(text, rule, 3), u"a\U0001F600") << RuleName(rule);
    }
}

TEST(TextRules, ACutNeverFallsInsideAReplacement) {
    struct Case {
        TextRule rule;
        std::u16string text;
        std::size_t room;
        std::u16string kept;
        std::size_t taken;
    } cases[] = {
        {TextRule::Xml, u"ab&cd", 6, u"ab", 2},          // "&amp;" needs 5, 4 are left
        {TextRule::Xml, u"ab&cd", 7, u"ab&amp;", 3},
        {TextRule::Html, u"\"\"\"", 17, u"&quot;&quot;", 2},
        {TextRule::Html, u"x\ny", 4, u"x", 1},            // "<br>" whole or not at all
        {TextRule::Comma, u"a\"b", 2, u"a", 1},           // a doubled quote is never halved
        {TextRule::Comma, u"a\"b", 3, u"a\"\"", 2},
        {TextRule::TabLine, u"a\tb", 2, u"a\u2409", 2},   // pictures take one character each
        {TextRule::Line, u"abcdef", 0, u"", 0},
        {TextRule::Line, u"abcdef", 4, u"abcd", 4},
    };
    for (const Case& c : cases) {
        std::u16string out = u"[";
        EXPECT_EQ(AppendRuledText(out, c.text, c.rule, c.room), c.taken) << RuleName(c.rule) << " room " << c.room;
        EXPECT_EQ(out, u"[" + c.kept) << RuleName(c.rule) << " room " << c.room;
    }
}

// Random texts of the characters that matter, cut at random rooms: what a
// rule writes is never longer than its room, is exactly the rule's text of
// the part it says it took, and holds nothing its format cannot hold.
TEST(TextRules, WhatTheyWriteHoldsOnlyWhatTheFormatAllows) {
    const char16_t alphabet[] = {u'a', u'<', u'&', u'"', u'\n', u'\r', u'\t', 0x01, 0x1F, 0x7F, u',',
                                 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFE, 0xFFFF, 0x4E2D, 0xE000};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 2000; ++round) {
        std::u16string text(next(40), u'a');
        for (char16_t& c : text) c = alphabet[next(std::size(alphabet))];
        const std::size_t room = next(60);
        for (TextRule rule : kRules) {
            std::u16string out;
            const std::size_t taken = AppendRuledText(out, text, rule, room);
            ASSERT_LE(out.size(), room) << RuleName(rule);
            ASSERT_EQ(out, Ruled(text.substr(0, taken), rule)) << RuleName(rule);
            if (taken < text.size()) {   // the next character did not fit whole
                ASSERT_GT(Ruled(text.substr(0, taken + 1), rule).size() +
                              (taken + 1 < text.size() && text[taken] >= 0xD800 && text[taken] <= 0xDBFF &&
                               text[taken + 1] >= 0xDC00 && text[taken + 1] <= 0xDFFF),
                          room)
                    << RuleName(rule);
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                const char16_t c = out[i];
                if (c >= 0xD800 && c <= 0xDBFF) {
                    ASSERT_TRUE(i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) << RuleName(rule);
                    ++i;
                    continue;
                }
                ASSERT_FALSE(c >= 0xDC00 && c <= 0xDFFF) << RuleName(rule);
                if (rule == TextRule::Line) ASSERT_TRUE((c >= 0x20 || c == u'\t') && c != 0x7F);
                if (rule == TextRule::TabLine) ASSERT_TRUE(c >= 0x20 && c != 0x7F);
                if (rule == TextRule::Xml) ASSERT_TRUE((c >= 0x20 || c == u'\t') && c < 0xFFFE);
                if (rule == TextRule::Xml) ASSERT_TRUE(c != u'<' && c != u'"' && c != u'\n');
                if (rule == TextRule::Html) ASSERT_TRUE(c != u'"' && c != u'\n');   // "<br>" is the rule's own
            }
        }
    }
}

TEST(WholeCharacters, KeepsAPairOnOneSideOfTheCut) {
    const std::u16string text = u"ab\U0001F600c";   // a b high low c
    EXPECT_EQ(WholeCharacters(text, 2), 2u);
    EXPECT_EQ(WholeCharacters(text, 3), 2u);   // would end after the first half
    EXPECT_EQ(WholeCharacters(text, 4), 4u);
    EXPECT_EQ(WholeCharacters(text, 9), 5u);
    EXPECT_EQ(WholeCharacters(u"a\xD800x", 2), 2u);   // a lone first half is no pair to keep
    EXPECT_EQ(WholeCharacters(u"", 0), 0u);
}

TEST(BeginsLikeAFormula, TheCharactersSpreadsheetsStartFormulasWith) {
    for (const char16_t* text : {u"=1+2", u"+1", u"-1", u"@SUM(A1)", u"\t=x", u"\r=x"})
        EXPECT_TRUE(BeginsLikeAFormula(text)) << testsupport::Utf16Bytes(text);
    for (const char16_t* text : {u"", u"a=b", u" =x", u"'=x", u"\uFF1D", u"1-2"})
        EXPECT_FALSE(BeginsLikeAFormula(text)) << testsupport::Utf16Bytes(text);
}

TEST(IsCharsetToken, OnlyAPlainName) {
    for (const char16_t* name : {u"windows-1255", u"UTF-8", u"iso_8859-1:1987", u"x.y"})
        EXPECT_TRUE(IsCharsetToken(name));
    for (const char16_t* name : {u"", u"x'><script>", u"utf 8", u"a\"b", u"a;b", u"\u00E9", u"a/b"})
        EXPECT_FALSE(IsCharsetToken(name));
}
