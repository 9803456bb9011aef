#pragma once
// The two HTML layouts of the report run: HtmlHorizontal, one table row per
// item under one header row, and HtmlVertical, one two-column table per item.
// Pages are UTF-16LE with a byte-order mark. Cells and rows of the horizontal
// table are never closed. Every text that is not the program's own markup
// (values, column titles, the page title and the credit text, which a
// language file may give) is escaped as EscapeHtml does, and a line that
// must be cut loses the end of its text, never its tags or its line end.

#include <cstdint>
#include <string>
#include <string_view>

#include "itemlist/ItemList.h"
#include "itemlist/ReportOutput.h"

// What the language file says about the page: its "charset" text (empty for
// none; a text that is not one token of letters, digits and - _ . : is left
// out of the page) and whether it is written right to left.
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
// `title` is text (it is escaped); `metaText` and `rtlText` are markup.
void WritePageHead(ItemList& list, ReportOutput& output, std::u16string_view title, std::u16string_view metaText,
                   std::u16string_view rtlText);
// The table tag and the header cells of the horizontal layout.
void WriteColumnHeaderRow(ItemList& list, ReportOutput& output);

// Record writers of HtmlHorizontal and HtmlVertical.
bool WriteHtmlRow(ItemList& list, ReportOutput& output, const ListItem* item);
bool WriteHtmlItemTable(ItemList& list, ReportOutput& output, const ListItem* item);

// Replaces < > " & and line feed by &lt; &gt; &quot; &amp; and <br>, and a
// lone surrogate by U+FFFD; every other character is copied. The result is
// cut at 8191 characters, never inside a replacement or a pair.
void EscapeHtml(std::u16string_view source, std::u16string& destination);
// A COLORREF (0x00BBGGRR) as six upper-case hex digits, red first: FFFFFF, E0E0E0.
std::u16string FormatColorHex(std::int32_t color);
