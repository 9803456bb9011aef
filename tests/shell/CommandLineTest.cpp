#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace {
std::vector<std::u16string> Tokens(std::u16string_view text) {
    CommandLine line;
    line.Parse(text);
    std::vector<std::u16string> out;
    for (int i = 0; i < line.Count(); ++i) out.emplace_back(line.Arg(i));
    return out;
}
}  // namespace

TEST(CommandLineParse, SplitsByTheProgramsQuotingRules) {
    struct Case { std::u16string text; std::vector<std::u16string> tokens; } cases[] = {
        {u"\"/stext\" \"C:\\My Files\\out.txt\"", {u"/stext", u"C:\\My Files\\out.txt"}},
        {u"ab\"c d\"e", {u"abc de"}},          // quotes inside a token
        {u"\" abc\"", {u"abc"}},                // leading spaces inside quotes dropped
        {u"\"a  b \"", {u"a  b "}},             // later spaces inside quotes kept
        {u"a\"\"b", {u"ab"}},
        {u"x \"\" y", {u"x", u"", u"y"}},       // an empty quoted token before a space counts
        {u"x \"\"", {u"x"}},                    // ... but not at the very end
        {u"  a   b  ", {u"a", u"b"}},           // runs of spaces make no empty tokens
        {u"a\tb", {u"a\tb"}},                   // tabs do not separate
        {u"", {}},
        {u"\"unterminated quote", {u"unterminated quote"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens);
}

TEST(CommandLineParse, ArgOutsideTheListIsEmptyAndFindIgnoresAsciiCase) {
    CommandLine line;
    EXPECT_EQ(line.Parse(u"/STEXT out.txt /NoSort"), 3);
    EXPECT_EQ(std::u16string(line.Arg(-1)), u"");
    EXPECT_EQ(std::u16string(line.Arg(3)), u"");
    EXPECT_EQ(line.Find(u"/stext"), 0);
    EXPECT_EQ(line.Find(u"/nosort"), 2);
    EXPECT_EQ(line.Find(u"/sort"), -1);      // whole-token comparison
    EXPECT_EQ(line.Find(u"out.TXT"), 1);
    line.Parse(u"again");
    EXPECT_EQ(line.Count(), 1);               // Parse clears the earlier tokens
}
