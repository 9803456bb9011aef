// The four plain-text formats, byte for byte: text blocks, tab-delimited,
// tabular and comma-delimited, with their title lines and empty lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Text.h"
#include "support/FakeItemList.h"

using namespace testsupport;

namespace {

// The frame line that opens and closes each text-block record: fifty '=' characters, held in
// UTF-16 like the rest of the expected text.
const std::u16string kSeparator(50, u'=');

class TextFormatsTest : public testing::Test {
protected:
    // Every test starts from a fresh list showing column ids 2, 0 and 7 in that order; a test that
    // calls ShowColumns itself replaces this layout.
    void SetUp() override { list_.ShowColumns({2, 0, 7}); }   // URL, Filename, Last Modified Time
    // Returns the whole report as bytes, so each expectation covers the byte-order mark and
    // encoding as well as the text.
    std::string Run(ReportFormat format) { return RunReport(list_, format); }
    FakeItemList list_;
};

}  // namespace

// Titles are padded to 18 characters, the length of "Last Modified Time", before ": ", so "URL"
// gets 15 spaces; each record sits between separator lines and ends with a blank line.
TEST_F(TextFormatsTest, TextBlocksPadTitlesToEighteen) {
    list_.Add({{2, u"http://x/logo.gif"}, {0, u"logo.gif"}, {7, u"100"}});
    // A row that sets only column 0 still writes all three title lines, with nothing after the
    // colon.
    list_.Add({{0, u"b"}});
    std::u16string expected = kSeparator + u"\r\n"
                              u"URL               : http://x/logo.gif\r\n"
                              u"Filename          : logo.gif\r\n"
                              u"Last Modified Time: 100\r\n" +
                              kSeparator + u"\r\n\r\n" + kSeparator +
                              u"\r\n"
                              u"URL               : \r\n"
                              u"Filename          : b\r\n"
                              u"Last Modified Time: \r\n" +
                              kSeparator + u"\r\n\r\n";
    EXPECT_EQ(Run(ReportFormat::TextFile), kUtf16Bom + Utf16Bytes(expected));
}

// Every field, the last one included, is followed by a tab before the CRLF, on the title line as
// well as on each row.
TEST_F(TextFormatsTest, TabDelimitedHasTitleLineAndTrailingTabs) {
    list_.Add({{2, u"http://x/"}, {0, u"x"}, {7, u"5"}});
    std::u16string expected = u"URL\tFilename\tLast Modified Time\t\r\n"
                              u"http://x/\tx\t5\t\r\n";
    EXPECT_EQ(Run(ReportFormat::TabDelimited), kUtf16Bom + Utf16Bytes(expected));
}

// Each field is cut or padded to 20 characters and then gets one space: the 25-letter URL keeps
// its first 20, and "abc" gets 17 spaces plus 1. No title line is expected.
TEST_F(TextFormatsTest, TabularCutsAndPadsToTwentyPlusSpace) {
    list_.Add({{2, u"abcdefghijklmnopqrstuvwxy"}, {0, u"abc"}, {7, u"42"}});
    std::u16string expected = u"abcdefghijklmnopqrst "
                              u"abc                  "
                              u"42                   \r\n";
    EXPECT_EQ(Run(ReportFormat::Tabular), kUtf16Bom + Utf16Bytes(expected));
}

// Only values holding a comma, quote, CR or LF are quoted, with inner quotes doubled; the
// semicolon, spaces and tab stay bare, and an empty or missing value gives an empty field.
TEST_F(TextFormatsTest, CommaDelimitedQuotesCommasQuotesAndLineBreaks) {
    list_.ShowColumns({1, 2, 0, 4});
    list_.Add({{1, u"text/html; charset=UTF-8"}, {2, u"a,b"}, {0, u"say \"hi\""}, {4, u" tab\there "}});
    list_.Add({{1, u"line\r\nbreak"}, {0, u""}});
    std::string expected = "Content Type,URL,Filename,Server Name\r\n"
                           "text/html; charset=UTF-8,\"a,b\",\"say \"\"hi\"\"\", tab\there \r\n"
                           "\"line\r\nbreak\",,,\r\n";
    EXPECT_EQ(Run(ReportFormat::CommaDelimited), expected);   // ANSI, no byte-order mark
}

TEST_F(TextFormatsTest, OnlyCommaDelimitedConvertsToAnsi) {
    list_.ShowColumns({0});
    list_.Add({{0, u"\u2603\u00E9"}});
    // The expected bytes come from the same conversion, so the test holds on any ANSI code page.
    EXPECT_EQ(Run(ReportFormat::CommaDelimited), "Filename\r\n" + platform::WideToAnsi(u"\u2603\u00E9") + "\r\n");
    EXPECT_EQ(Run(ReportFormat::TabDelimited), kUtf16Bom + Utf16Bytes(u"Filename\t\r\n\u2603\u00E9\t\r\n"));
}

// With no rows, text blocks and tabular write only the byte-order mark, while both delimited
// formats still write their title line.
TEST_F(TextFormatsTest, EmptyListWritesOnlyWhatFramesTheRecords) {
    EXPECT_EQ(Run(ReportFormat::TextFile), kUtf16Bom);
    EXPECT_EQ(Run(ReportFormat::Tabular), kUtf16Bom);
    EXPECT_EQ(Run(ReportFormat::TabDelimited), kUtf16Bom + Utf16Bytes(u"URL\tFilename\tLast Modified Time\t\r\n"));
    EXPECT_EQ(Run(ReportFormat::CommaDelimited), "URL,Filename,Last Modified Time\r\n");
}

// The rows are added before the layout changes, so the output follows the layout in force when the
// report runs, and the hidden column 2 is left out.
TEST_F(TextFormatsTest, HiddenAndMovedColumnsFollowTheLayout) {
    list_.Add({{0, u"f"}, {1, u"t"}, {2, u"u"}});
    list_.ShowColumns({1, 0});
    EXPECT_EQ(Run(ReportFormat::TabDelimited), kUtf16Bom + Utf16Bytes(u"Content Type\tFilename\t\r\nt\tf\t\r\n"));
    list_.ShowColumns({0, 1});
    EXPECT_EQ(Run(ReportFormat::CommaDelimited), "Filename,Content Type\r\nf,t\r\n");
}

TEST_F(TextFormatsTest, LongValuesAreCutAtTheLineLimit) {
    list_.ShowColumns({2});
    list_.Add({{2, std::u16string(9000, u'a')}});
    // The value keeps 8191 characters; a text line keeps 8191 with its end,
    // so its value loses what the title and the line end take.
    std::u16string value(8191, u'a');
    // The tab-delimited line holds the whole 8191-character value plus its tab and CRLF.
    EXPECT_EQ(Run(ReportFormat::TabDelimited), kUtf16Bom + Utf16Bytes(u"URL\t\r\n" + value + u"\t\r\n"));
    // Worked: 8191 minus the 20 characters of the padded title and colon, minus 2 for CRLF, leaves
    // 8169 characters of value.
    std::u16string line = u"URL               : " + value.substr(0, 8191 - 20 - 2) + u"\r\n";
    EXPECT_EQ(Run(ReportFormat::TextFile),
              kUtf16Bom + Utf16Bytes(kSeparator + u"\r\n" + line + kSeparator + u"\r\n\r\n"));
}

TEST_F(TextFormatsTest, AnsiFragmentsAreCutAtWholeCharacters) {
    list_.ShowColumns({2});
    list_.Add({{2, std::u16string(9000, u'\u00E9')}});
    // The value keeps 8191 characters; its conversion keeps as many whole characters as fit in 8191 bytes.
    std::string one = platform::WideToAnsi(u"\u00E9");
    // Worked: if one é converts to 1 byte, 8191 fit; if it converts to 2 bytes, 4095 fit and no
    // character is split.
    std::size_t fitting = std::min<std::size_t>(8191, 8191 / one.size());
    std::string field;
    for (std::size_t i = 0; i < fitting; ++i) field += one;
    EXPECT_EQ(Run(ReportFormat::CommaDelimited), "URL\r\n" + field + "\r\n");
}
