#pragma once
// The two HTML layouts of the report run: HtmlHorizontal, one table row per
// item under one header row, and HtmlVertical, one two-column table per item.
// Pages are UTF-16LE with a byte-order mark. Cells and rows of the horizontal
// table are never closed; column titles and the page title are written
// unescaped, values escaped by EscapeHtml.

#include <cstdint>
#include <string>
#include <string_view>

#include "itemlist/ItemList.h"
#include "itemlist/ReportOutput.h"

// What the language file says about the page: its "charset" text (empty for
// none) and whether it is written right to left.
struct HtmlPageStyle {
    std::u16string_view charset;
    bool rightToLeft = false;
};

// The page style the language file in use asks for (none without one).
HtmlPageStyle LanguageHtmlPageStyle();

// The page frame the program's list writes from its WriteHtmlHeader and
// WriteHtmlFooter: document type, head, title, credit line and, for the
// horizontal layout, the column header row; and the end of the page.
void WriteHtmlPageHeader(ItemList& list, ReportOutput& output, ReportFormat format, const HtmlPageStyle& style);
void WriteHtmlPageFooter(ItemList& list, ReportOutput& output, ReportFormat format, const HtmlPageStyle& style);

// The head of every HTML report: head, title, body and the <h3> title line.
void WritePageHead(ItemList& list, ReportOutput& output, std::u16string_view title, std::u16string_view metaText,
                   std::u16string_view rtlText);
// The table tag and the header cells of the horizontal layout.
void WriteColumnHeaderRow(ItemList& list, ReportOutput& output);

// Record writers of HtmlHorizontal and HtmlVertical.
bool WriteHtmlRow(ItemList& list, ReportOutput& output, const ListItem* item);
bool WriteHtmlItemTable(ItemList& list, ReportOutput& output, const ListItem* item);

// Replaces < > " & and line feed by &lt; &gt; &quot; &amp; and <br>; every
// other character is copied. The result is cut at 8191 characters, never
// inside a replacement.
void EscapeHtml(std::u16string_view source, std::u16string& destination);
// The same with `lineFeed` written for a line feed (the XML writer keeps the
// value's line feeds as character references, where <br> would leave an
// unclosed element).
void EscapeMarkup(std::u16string_view source, std::u16string& destination, std::u16string_view lineFeed);
// EscapeMarkup's text appended to `destination`; the 8191 characters count
// from where it starts.
void AppendEscapedMarkup(std::u16string_view source, std::u16string& destination, std::u16string_view lineFeed);
// The escaped text, uncut, appended to `output` in UTF-16 (for a text whose
// escaped form is known to fit a line: at most six characters a character).
void WriteEscapedMarkup(std::u16string_view source, std::u16string_view lineFeed, ReportOutput& output);
// The longest text that stands for one character (&quot;).
constexpr std::size_t kLongestEntityChars = 6;
// A COLORREF (0x00BBGGRR) as six upper-case hex digits, red first: FFFFFF, E0E0E0.
std::u16string FormatColorHex(std::int32_t color);
