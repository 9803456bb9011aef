// The two HTML layouts and their page frame, byte for byte, and the escaping rule.

#include <gtest/gtest.h>

#include <string>

#include "i18n/LanguageFile.h"
#include "base/Descramble.h"
#include "base/StoredTexts.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"

using namespace testsupport;

namespace {

// The home page link target, descrambled from stored text, as every page frame writes it.
std::u16string HomePage() {
    std::u16string text;
    DescrambleText(StoredHomePage(), text);
    return text;
}

// Everything a page without a language file has before its records.
std::u16string PageStart(const std::u16string& title) {
    // Without a language file the frame has no meta element and no right-to-left table, and the
    // title appears both in <title> and in <h3>.
    return u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
           u"<html><head><title>" + title + u"</title></head>\r\n<body>\r\n <h3>" + title + u"</h3>\r\n"
           u"<br><h4>Created by using <a href=\"" + HomePage() + u"\" target=\"newwin\">Drovemark</a></h4><p>";
}

class HtmlReportTest : public testing::Test {
protected:
    // Columns 2 and 0 are shown, titled URL and Filename.
    void SetUp() override { list_.ShowColumns({2, 0}); }
    std::string Run(ReportFormat format) { return RunReport(list_, format); }
    FakeItemList list_;
};

}  // namespace

TEST_F(HtmlReportTest, HorizontalLayout) {
    // &, < and > are escaped; the second item has no filename, and an empty cell is written as
    // &nbsp;. A value beginning with a space gets &nbsp; after it, while "trail " in the next
    // test, ending in a space, is written as it is.
    list_.Add({{2, u"http://x/?a=1&b=<2>"}, {0, u"x.htm"}});
    list_.Add({{2, u" lead"}});
    std::u16string expected = PageStart(u"Safari Cache List") +
                              u"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n"
                              u"<th>URL\r\n"
                              u"<th>Filename\r\n"
                              u"<tr><td bgcolor=#FFFFFF nowrap>http://x/?a=1&amp;b=&lt;2&gt;<td bgcolor=#FFFFFF nowrap>x.htm\r\n"
                              u"<tr><td bgcolor=#FFFFFF nowrap> lead&nbsp;<td bgcolor=#FFFFFF nowrap>&nbsp;\r\n"
                              u"</table>\r\n"
                              u"\r\n</body></html>";
    EXPECT_EQ(Run(ReportFormat::HtmlHorizontal), kUtf16Bom + Utf16Bytes(expected));
}

// Each item gets its own two-column table of title and value, closed by "</table><p>".
TEST_F(HtmlReportTest, VerticalLayoutWritesOneTablePerItem) {
    list_.Add({{2, u"u1"}, {0, u"trail "}});
    list_.Add({{2, u"u2"}});
    std::u16string expected = PageStart(u"Safari Cache List") +
                              u"<table border=\"1\" cellpadding=\"5\">\r\n"
                              u"<tr><td bgcolor=\"E0E0E0\" nowrap><b>URL</b><td bgcolor=#FFFFFF nowrap>u1\r\n"
                              u"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Filename</b><td bgcolor=#FFFFFF nowrap>trail \r\n"
                              u"</table><p>\r\n"
                              u"<table border=\"1\" cellpadding=\"5\">\r\n"
                              u"<tr><td bgcolor=\"E0E0E0\" nowrap><b>URL</b><td bgcolor=#FFFFFF nowrap>u2\r\n"
                              u"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Filename</b><td bgcolor=#FFFFFF nowrap>&nbsp;\r\n"
                              u"</table><p>\r\n"
                              u"\r\n</body></html>";
    EXPECT_EQ(Run(ReportFormat::HtmlVertical), kUtf16Bom + Utf16Bytes(expected));
}

// With no items the horizontal layout still writes its header table, while the vertical layout
// writes no table at all.
TEST_F(HtmlReportTest, EmptyListsKeepTheFrame) {
    EXPECT_EQ(Run(ReportFormat::HtmlHorizontal),
              kUtf16Bom + Utf16Bytes(PageStart(u"Safari Cache List") +
                                     u"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n"
                                     u"<th>URL\r\n<th>Filename\r\n</table>\r\n\r\n</body></html>"));
    EXPECT_EQ(Run(ReportFormat::HtmlVertical),
              kUtf16Bom + Utf16Bytes(PageStart(u"Safari Cache List") + u"\r\n</body></html>"));
}

TEST_F(HtmlReportTest, CharsetAndRightToLeftFromTheLanguageFile) {
    ScratchFolder folder;
    // rtl=1 adds a table dir="rtl" around the page body, closed before </body>; the charset adds a
    // meta element before the title; string 8 is the title.
    WriteFileBytes(folder / "lang.ini", "[general]\r\nrtl=1\r\ncharset=windows-1255\r\n[strings]\r\n8=<T>\r\n");
    GetLanguageFile().Load(ToWide(folder / "lang.ini"));
    list_.pageStyle = LanguageHtmlPageStyle();
    // Only column 0 is shown here, so the header has Filename alone.
    list_.ShowColumns({0});
    std::string page = Run(ReportFormat::HtmlHorizontal);
    GetLanguageFile().Load(ToWide(folder / "none.ini"));

    // The translated title is text, escaped like the values.
    std::u16string expected =
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
        u"<html><head><meta http-equiv='content-type' content='text/html;charset=windows-1255'>"
        u"<title>&lt;T&gt;</title></head>\r\n<body>\r\n<table dir=\"rtl\"><tr><td>\r\n <h3>&lt;T&gt;</h3>\r\n"
        u"<br><h4>Created by using <a href=\"" + HomePage() + u"\" target=\"newwin\">Drovemark</a></h4><p>"
        u"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n"
        u"<th>Filename\r\n"
        u"</table>\r\n</table>\r\n</body></html>";
    EXPECT_EQ(page, kUtf16Bom + Utf16Bytes(expected));
}

namespace {
// A list without header colour, with a coloured cell and a wrapping column.
class StyledList : public FakeItemList {
public:
    // -1 leaves the header row and title cells without a bgcolor attribute.
    std::int32_t GetHeaderBackColor() override { return -1; }
    void GetCellColors(ReportFormat, std::int32_t position, const ListItem*, CellStyle& style) override {
        // Position 0 gets MakeColor(0xFF, 0x00, 0x80), written as #FF0080; every other cell, at
        // -1, is written with #FFFFFF.
        style.backColor = position == 0 ? MakeColor(0xFF, 0x00, 0x80) : -1;
    }
};
}  // namespace

TEST(HtmlReportStyle, ColoursAndNoWrapAreTheListsChoice) {
    StyledList list;
    list.ShowColumns({2, 0});
    list.reportColumns[0].format = 0;   // Filename may wrap
    list.Add({{2, u"u"}, {0, u"f"}});
    MemoryReportOutput horizontal;
    // The row writers are called directly, without the batch run, so Unicode output and the
    // display order are set by hand and the bytes carry no byte-order mark.
    list.writeUnicode = 1;
    list.BuildDisplayOrder();
    WriteColumnHeaderRow(list, horizontal);
    WriteHtmlRow(list, horizontal, list.ItemAt(0));
    EXPECT_EQ(horizontal.bytes, Utf16Bytes(u"<table border=\"1\" cellpadding=\"5\"><tr>\r\n<th>URL\r\n<th>Filename\r\n"
                                           u"<tr><td bgcolor=#FF0080 nowrap>u<td bgcolor=#FFFFFF>f\r\n"));
    MemoryReportOutput vertical;
    WriteHtmlItemTable(list, vertical, list.ItemAt(0));
    EXPECT_EQ(vertical.bytes, Utf16Bytes(u"<table border=\"1\" cellpadding=\"5\">\r\n"
                                         u"<tr><td nowrap><b>URL</b><td bgcolor=#FF0080 nowrap>u\r\n"
                                         u"<tr><td nowrap><b>Filename</b><td bgcolor=#FFFFFF>f\r\n"
                                         u"</table><p>\r\n"));
}

// Every source character is replaced once, so an "&amp;" already in the source becomes
// "&amp;amp;"; CR LF becomes "\r<br>", a lone LF "<br>"; the apostrophe and non-ASCII characters
// stay. out starts as "stale" to show it is overwritten, not appended to.
TEST(EscapeHtml, ReplacesInOnePass) {
    struct Case {
        std::u16string source;
        std::u16string expected;
    } cases[] = {
        {u"a<b>c\"d&amp;e", u"a&lt;b&gt;c&quot;d&amp;amp;e"},
        {u"one\r\ntwo\nthree", u"one\r<br>two<br>three"},
        {u"it's \u00E9\u2603", u"it's \u00E9\u2603"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string out = u"stale";
        EscapeHtml(c.source, out);
        EXPECT_EQ(out, c.expected);
    }
}

// The output holds at most 8191 characters and a replacement is taken whole or not at all: 8188
// plus the 5 of "&amp;" is 8193, so the "&" is dropped, while 8186 plus 5 is exactly 8191 and
// fits.
TEST(EscapeHtml, CutsAtTheBufferLimitBetweenReplacements) {
    std::u16string out;
    EscapeHtml(std::u16string(8191, u'x') + u"y", out);
    EXPECT_EQ(out, std::u16string(8191, u'x'));
    EscapeHtml(std::u16string(8188, u'x') + u"&", out);
    EXPECT_EQ(out, std::u16string(8188, u'x'));   // "&amp;" would not fit whole
    EscapeHtml(std::u16string(8186, u'x') + u"&", out);
    EXPECT_EQ(out, std::u16string(8186, u'x') + u"&amp;");
}

// The value holds red in its low byte and blue in its high byte, and red is written first:
// 0x0A0B0C gives 0C0B0A.
TEST(FormatColorHex, WritesRedGreenBlue) {
    EXPECT_EQ(FormatColorHex(0xFFFFFF), u"FFFFFF");
    EXPECT_EQ(FormatColorHex(0xE0E0E0), u"E0E0E0");
    EXPECT_EQ(FormatColorHex(0x0000FF), u"FF0000");
    EXPECT_EQ(FormatColorHex(0x0A0B0C), u"0C0B0A");
}
