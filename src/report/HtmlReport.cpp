#include "report/HtmlReport.h"

#include <cstring>

#include "Limits.h"
#include "i18n/GetString.h"
#include "i18n/LanguageFile.h"
#include "i18n/StringIds.h"
#include "report/ReportWriter.h"
#include "base/Descramble.h"
#include "base/StoredTexts.h"
#include "resources/ProgramVersion.h"

namespace {

// A cell text as the HTML writers put it in a cell: escaped, adjusted by the
// list, and given a non-breaking space when it is empty or starts with a
// space (browsers would otherwise drop the cell or the space).
std::u16string CellText(ItemList& list, const ListItem* item, std::int32_t position) {
    std::u16string text;
    EscapeHtml(ReportValue(list, item, position, 2), text);
    list.AdjustCellHtml(text, item, list.displayOrder[position]);
    if (text.empty() || text[0] == u' ') text += u"&nbsp;";
    CutToReportLine(text);
    return text;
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
    EscapeMarkup(source, destination, u"<br>");
}

namespace {
// The characters markup replaces, all below 64: < > " & and line feed.
constexpr std::uint64_t kEscaped = std::uint64_t(1) << u'<' | std::uint64_t(1) << u'>' | std::uint64_t(1) << u'"' |
                                   std::uint64_t(1) << u'&' | std::uint64_t(1) << u'\n';
bool NeedsEscape(char16_t c) { return c < 64 && (kEscaped >> c & 1) != 0; }

// How many characters of `text` from `from` on need no escape. Eight at a
// time where the compiler has vector types (GCC and Clang, on every target
// they build this for), then one at a time.
std::size_t PlainRunEnd(std::u16string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__GNUC__)
    typedef std::uint16_t Units __attribute__((vector_size(16)));
    while (i + 8 <= text.size()) {
        Units units;
        std::memcpy(&units, text.data() + i, sizeof units);
        const auto hits = (units == u'<') | (units == u'>') | (units == u'"') | (units == u'&') | (units == u'\n');
        std::uint64_t lanes[2];
        std::memcpy(lanes, &hits, sizeof lanes);
        if (lanes[0] | lanes[1]) break;
        i += 8;
    }
#endif
    while (i < text.size() && !NeedsEscape(text[i])) ++i;
    return i;
}

// What stands for `c`, one of the characters PlainRunEnd stops at.
std::u16string_view MarkupEntity(char16_t c, std::u16string_view lineFeed) {
    switch (c) {
        case u'<': return u"&lt;";
        case u'>': return u"&gt;";
        case u'"': return u"&quot;";
        case u'&': return u"&amp;";
        default: return lineFeed;
    }
}
}  // namespace

void WriteEscapedMarkup(std::u16string_view source, std::u16string_view lineFeed, ReportOutput& output) {
    for (std::size_t i = 0;;) {
        const std::size_t runStart = i;
        i = PlainRunEnd(source, i);
        output.AppendUtf16Le(source.substr(runStart, i - runStart));
        if (i == source.size()) return;
        output.AppendUtf16Le(MarkupEntity(source[i++], lineFeed));
    }
}

void EscapeMarkup(std::u16string_view source, std::u16string& destination, std::u16string_view lineFeed) {
    destination.clear();
    AppendEscapedMarkup(source, destination, lineFeed);
}

void AppendEscapedMarkup(std::u16string_view source, std::u16string& destination, std::u16string_view lineFeed) {
    const std::size_t limit = destination.size() + std::size_t(limits::kReportLineChars) - 1;
    // Runs of ordinary characters go over whole; the text is cut at the
    // limit, but never in the middle of an entity.
    std::size_t i = 0;
    for (;;) {
        const std::size_t runStart = i;
        i = PlainRunEnd(source, i);
        const std::size_t run = i - runStart;
        const std::size_t room = limit - destination.size();
        destination.append(source.data() + runStart, run < room ? run : room);
        if (run > room || i == source.size()) return;
        const std::u16string_view piece = MarkupEntity(source[i], lineFeed);
        if (destination.size() + piece.size() > limit) return;
        destination += piece;
        ++i;
    }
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
    std::u16string head = u"<html><head>";
    head += metaText;
    head += u"<title>";
    head += title;
    head += u"</title></head>\r\n<body>\r\n";
    head += rtlText;
    head += u" <h3>";
    head += title;
    head += u"</h3>\r\n";
    CutToReportLine(head);
    WriteText(list, output, head);
}

void WriteColumnHeaderRow(ItemList& list, ReportOutput& output) {
    WriteText(list, output, u"<table border=\"1\" cellpadding=\"5\"><tr" + HeaderColorAttribute(list) + u">\r\n");
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::u16string cell = u"<th>";
        cell += ReportTitle(list, i);
        cell += u"\r\n";
        CutToReportLine(cell);
        WriteText(list, output, cell);
    }
}

void WriteHtmlPageHeader(ItemList& list, ReportOutput& output, ReportFormat format, const HtmlPageStyle& style) {
    WriteText(list, output, u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n");
    std::u16string metaText;
    if (!style.charset.empty()) {
        metaText = u"<meta http-equiv='content-type' content='text/html;charset=";
        metaText += style.charset;
        metaText += u"'>";
    }
    std::u16string_view rtlText = style.rightToLeft ? u"<table dir=\"rtl\"><tr><td>\r\n" : u"";
    WritePageHead(list, output, list.GetReportTitle(), metaText, rtlText);

    std::u16string homePage;
    DescrambleText(StoredHomePage(), homePage);
    std::u16string credit = u"<br><h4>";
    credit += GetString(kStrCreatedBy);
    credit += u" <a href=\"";
    credit += homePage;
    credit += u"\" target=\"newwin\">";
    credit += kProgramName;
    credit += u"</a></h4><p>";
    if (credit.size() > std::size_t(limits::kCreditLineChars)) credit.resize(limits::kCreditLineChars);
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
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::int32_t backColor = CellBackColor(list, ReportFormat::HtmlHorizontal, i, item);
        std::u16string cell = u"<td bgcolor=#" + FormatColorHex(backColor) + (NoWrap(list, i) ? u" nowrap>" : u">");
        cell += CellText(list, item, i);
        CutToReportLine(cell);
        WriteText(list, output, cell);
    }
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}

bool WriteHtmlItemTable(ItemList& list, ReportOutput& output, const ListItem* item) {
    std::u16string titleAttribute = HeaderColorAttribute(list);
    WriteText(list, output, u"<table border=\"1\" cellpadding=\"5\">\r\n");
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::int32_t backColor = CellBackColor(list, ReportFormat::HtmlVertical, i, item);
        std::u16string line = u"<tr><td" + titleAttribute + u" nowrap><b>";
        line += ReportTitle(list, i);
        line += u"</b><td bgcolor=#" + FormatColorHex(backColor) + (NoWrap(list, i) ? u" nowrap" : u"") + u">";
        line += CellText(list, item, i);
        line += u"\r\n";
        CutToReportLine(line);
        WriteText(list, output, line);
    }
    WriteText(list, output, u"</table><p>");
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}
