#include "report/HtmlReport.h"

#include "Limits.h"
#include "i18n/GetString.h"
#include "i18n/LanguageFile.h"
#include "i18n/StringIds.h"
#include "report/ReportText.h"
#include "report/ValueText.h"
#include "base/Descramble.h"
#include "base/StoredTexts.h"
#include "resources/ProgramVersion.h"

namespace {

// The characters a line of `line.size()` characters has left for one text
// when `suffixChars` must still follow it within the 8191 a line keeps.
std::size_t RoomLeft(const std::u16string& line, std::size_t suffixChars) {
    const std::size_t used = line.size() + suffixChars;
    return used < kReportLineKeptChars ? kReportLineKeptChars - used : 0;
}

// Appends the cell text of display position `position` as the HTML writers
// put it in a cell, leaving `suffixChars` of the line's room after it:
// escaped, adjusted by the list, and given a non-breaking space when it is
// empty or starts with a space (browsers would otherwise drop the cell or
// the space). A long value loses its end, never part of a replacement or
// the line's end.
void AppendCellText(ItemList& list, const ListItem* item, std::int32_t position, std::u16string& line,
                    std::size_t suffixChars) {
    static std::u16string text;   // one thread writes reports
    constexpr std::u16string_view kNonBreakingSpace = u"&nbsp;";
    const std::u16string_view value = ReportValue(list, item, position, 2);
    std::size_t room = RoomLeft(line, suffixChars);
    if (value.empty() || value[0] == u' ') room = room > kNonBreakingSpace.size() ? room - kNonBreakingSpace.size() : 0;
    text.clear();
    AppendRuledText(text, value, TextRule::Html, room);
    list.AdjustCellHtml(text, item, list.displayOrder[position]);
    if (text.empty() || text[0] == u' ') text += kNonBreakingSpace;
    line += text;
}

bool NoWrap(const ItemList& list, std::int32_t position) {
    return list.reportColumns[list.displayOrder[position]].format != 0;
}

// ` bgcolor="RRGGBB"` for the header colour of the list, or nothing when it has none.
std::u16string HeaderColorAttribute(ItemList& list) {
    std::int32_t color = list.GetHeaderBackColor();
    if (color == -1) return u"";
    return u" bgcolor=\"" + FormatColorHex(color) + u"\"";
}

std::int32_t CellBackColor(ItemList& list, ReportFormat format, std::int32_t position, const ListItem* item) {
    CellStyle style;   // every field none, bold off
    list.GetCellColors(format, position, item, style);
    return style.backColor;
}

}  // namespace

HtmlPageStyle LanguageHtmlPageStyle() {
    const LanguageFile& language = GetLanguageFile();
    HtmlPageStyle style;
    style.charset = language.charset;
    style.rightToLeft = language.rtl == 1;
    return style;
}

void EscapeHtml(std::u16string_view source, std::u16string& destination) {
    destination.clear();
    AppendRuledText(destination, source, TextRule::Html, kReportLineKeptChars);
}

std::u16string FormatColorHex(std::int32_t color) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    auto value = std::uint32_t(color);
    std::u16string text;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned byte = (value >> shift) & 0xFF;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

void WritePageHead(ItemList& list, ReportOutput& output, std::u16string_view title, std::u16string_view metaText,
                   std::u16string_view rtlText) {
    constexpr std::u16string_view kHeadStart = u"<html><head>";
    constexpr std::u16string_view kTitleStart = u"<title>";
    constexpr std::u16string_view kTitleEnd = u"</title></head>\r\n<body>\r\n";
    constexpr std::u16string_view kHeadingStart = u" <h3>";
    constexpr std::u16string_view kHeadingEnd = u"</h3>\r\n";
    // The title goes in twice: each copy, escaped, gets half the room the
    // rest of the line leaves.
    const std::size_t fixed = kHeadStart.size() + metaText.size() + kTitleStart.size() + kTitleEnd.size() +
                              rtlText.size() + kHeadingStart.size() + kHeadingEnd.size();
    std::u16string escapedTitle;
    AppendRuledText(escapedTitle, title, TextRule::Html,
                    fixed < kReportLineKeptChars ? (kReportLineKeptChars - fixed) / 2 : 0);
    std::u16string head(kHeadStart);
    head += metaText;
    head += kTitleStart;
    head += escapedTitle;
    head += kTitleEnd;
    head += rtlText;
    head += kHeadingStart;
    head += escapedTitle;
    head += kHeadingEnd;
    CutToReportLine(head);
    WriteText(list, output, head);
}

void WriteColumnHeaderRow(ItemList& list, ReportOutput& output) {
    WriteText(list, output, u"<table border=\"1\" cellpadding=\"5\"><tr" + HeaderColorAttribute(list) + u">\r\n");
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::u16string cell = u"<th>";
        AppendRuledText(cell, ReportTitle(list, i), TextRule::Html, RoomLeft(cell, 2));
        cell += u"\r\n";
        WriteText(list, output, cell);
    }
}

void WriteHtmlPageHeader(ItemList& list, ReportOutput& output, ReportFormat format, const HtmlPageStyle& style) {
    WriteText(list, output, u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n");
    // A charset that is no plain name (one that could end the attribute) is left out.
    std::u16string metaText;
    if (IsCharsetToken(style.charset)) {
        metaText = u"<meta http-equiv='content-type' content='text/html;charset=";
        metaText += style.charset;
        metaText += u"'>";
    }
    std::u16string_view rtlText = style.rightToLeft ? u"<table dir=\"rtl\"><tr><td>\r\n" : u"";
    WritePageHead(list, output, list.GetReportTitle(), metaText, rtlText);

    // The credit line: the translated "Created by using" takes what room the rest leaves.
    std::u16string homePage;
    DescrambleText(StoredHomePage(), homePage);
    std::u16string link = u" <a href=\"";
    link += homePage;
    link += u"\" target=\"newwin\">";
    link += kProgramName;
    link += u"</a></h4><p>";
    std::u16string credit = u"<br><h4>";
    const std::size_t used = credit.size() + link.size();
    const std::size_t kept = std::size_t(limits::kCreditLineChars);
    AppendRuledText(credit, GetString(kStrCreatedBy), TextRule::Html, used < kept ? kept - used : 0);
    credit += link;
    if (credit.size() > kept) credit.resize(kept);
    WriteText(list, output, credit);

    if (format == ReportFormat::HtmlHorizontal) WriteColumnHeaderRow(list, output);
    output.EndRecord();
}

void WriteHtmlPageFooter(ItemList& list, ReportOutput& output, ReportFormat format, const HtmlPageStyle& style) {
    if (format == ReportFormat::HtmlHorizontal) WriteText(list, output, u"</table>\r\n");
    if (style.rightToLeft) WriteText(list, output, u"</table>");
    WriteText(list, output, u"\r\n</body></html>");
    output.EndRecord();
}

bool WriteHtmlRow(ItemList& list, ReportOutput& output, const ListItem* item) {
    WriteText(list, output, u"<tr>");
    static std::u16string cell;   // one thread writes reports
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::int32_t backColor = CellBackColor(list, ReportFormat::HtmlHorizontal, i, item);
        cell.assign(u"<td bgcolor=#");
        cell += FormatColorHex(backColor);
        cell += NoWrap(list, i) ? u" nowrap>" : u">";
        AppendCellText(list, item, i, cell, 0);
        CutToReportLine(cell);   // only a list whose AdjustCellHtml lengthens the text reaches it
        WriteText(list, output, cell);
    }
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}

bool WriteHtmlItemTable(ItemList& list, ReportOutput& output, const ListItem* item) {
    std::u16string titleAttribute = HeaderColorAttribute(list);
    WriteText(list, output, u"<table border=\"1\" cellpadding=\"5\">\r\n");
    static std::u16string line;   // one thread writes reports
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::int32_t backColor = CellBackColor(list, ReportFormat::HtmlVertical, i, item);
        const std::u16string valueStart =
            u"</b><td bgcolor=#" + FormatColorHex(backColor) + (NoWrap(list, i) ? u" nowrap" : u"") + u">";
        line.assign(u"<tr><td");
        line += titleAttribute;
        line += u" nowrap><b>";
        // The title gets at most half of the line; the value what is left.
        AppendRuledText(line, ReportTitle(list, i), TextRule::Html, RoomLeft(line, valueStart.size() + 2) / 2);
        line += valueStart;
        AppendCellText(list, item, i, line, 2);
        line += u"\r\n";
        // Only a list whose AdjustCellHtml lengthens the text gets here; its line still ends.
        if (line.size() > kReportLineKeptChars) line.replace(kReportLineKeptChars - 2, std::u16string::npos, u"\r\n");
        WriteText(list, output, line);
    }
    WriteText(list, output, u"</table><p>");
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}
