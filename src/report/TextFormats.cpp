#include "report/TextFormats.h"

#include "platform/Text.h"
#include "report/ReportText.h"
#include "report/ValueText.h"

namespace {

constexpr std::size_t kTextBlockTitleWidth = 18;
const std::u16string kSeparator(50, u'=');

}  // namespace

namespace {

// Writes `text` (a value or title, at most a line long) as `rule` writes it.
void WriteRuledValue(ItemList& list, ReportOutput& output, std::u16string_view text, TextRule rule) {
    if (list.writeUnicode) {
        WriteRuledText(output, text, rule);
        return;
    }
    static std::u16string ruled;   // one thread writes reports
    ruled.clear();
    AppendRuledText(ruled, text, rule, kReportLineKeptChars);
    WriteText(list, output, ruled);
}

// Whether `cell` is written whole as one fragment: at most 8191 characters,
// and in the ANSI code page at most 8191 bytes.
bool FitsOneFragment(const ItemList& list, std::u16string_view cell) {
    if (cell.size() > kReportLineKeptChars) return false;
    // No ANSI code page (UTF-8 included) takes more than three bytes for a
    // UTF-16 unit: a short cell fits without being converted to find out.
    if (list.writeUnicode || cell.size() <= kAnsiFragmentBytes / 3) return true;
    return platform::WideToAnsi(cell).size() <= kAnsiFragmentBytes;
}

// Whether a comma- or tab-delimited cell gets a "'" in front: when it begins
// like a formula and the output asks for it, and always for a column title
// (a title comes from the language file, and is no evidence to show as it is).
bool Neutralise(const ReportOutput& output, const ListItem* item, std::u16string_view text) {
    return (output.neutraliseFormulas || !item) && BeginsLikeAFormula(text);
}

// One comma-delimited cell. A text holding a comma, a double quote, a
// carriage return or a line feed is enclosed in double quotes, each double
// quote in it written twice (RFC 4180), and so is a text made harmless for
// spreadsheets (`neutralise`: "'" in front). A quoted cell too long for one
// fragment loses the end of its text, never its closing quote or half a
// doubled quote.
void WriteCsvCell(ItemList& list, ReportOutput& output, std::u16string_view text, bool neutralise) {
    if (!neutralise && PlainLength(text, TextRule::Comma) == text.size()) {
        WriteText(list, output, text);
        return;
    }
    const bool quoted = neutralise || text.find_first_of(u",\"\r\n") != std::u16string_view::npos;
    static std::u16string cell;   // one thread writes reports
    auto build = [&](std::size_t count) {
        cell.clear();
        if (quoted) cell += u'"';
        if (neutralise) cell += u'\'';
        AppendRuledText(cell, text.substr(0, WholeCharacters(text, count)), TextRule::Comma, std::u16string::npos);
        if (quoted) cell += u'"';
    };
    build(text.size());
    if (quoted && !FitsOneFragment(list, cell)) {
        // The longest start of the text whose cell fits: at least none of it, fewer than all.
        std::size_t low = 0, high = text.size();
        while (high - low > 1) {
            const std::size_t middle = low + (high - low) / 2;
            build(middle);
            if (FitsOneFragment(list, cell))
                low = middle;
            else
                high = middle;
        }
        build(low);
    }
    WriteText(list, output, cell);
}

}  // namespace

// ---------------------------------------------------------------- record writers

bool WriteTextBlock(ItemList& list, ReportOutput& output, const ListItem* item) {
    WriteText(list, output, kSeparator + u"\r\n");
    static std::u16string line;   // one thread writes reports
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        // Title, padding and ": ", then the value in the room the line leaves before its end.
        line.clear();
        AppendRuledText(line, ReportTitle(list, i), TextRule::Line, kReportLineKeptChars - 4);
        if (line.size() < kTextBlockTitleWidth) line.append(kTextBlockTitleWidth - line.size(), u' ');
        line += u": ";
        AppendRuledText(line, ReportValue(list, item, i, 2), TextRule::Line, kReportLineKeptChars - 2 - line.size());
        line += u"\r\n";
        WriteText(list, output, line);
    }
    WriteText(list, output, kSeparator + u"\r\n\r\n");
    return output.EndRecord();
}

bool WriteTabLine(ItemList& list, ReportOutput& output, const ListItem* item) {
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        const std::u16string_view text =
            item ? ReportValue(list, item, i, 2) : std::u16string_view(ReportTitle(list, i));
        if (Neutralise(output, item, text)) WriteText(list, output, u"'");
        WriteRuledValue(list, output, text, TextRule::TabLine);
        WriteText(list, output, u"\t");
    }
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}

bool WriteTabularLine(ItemList& list, ReportOutput& output, const ListItem* item) {
    static std::u16string cell;   // one thread writes reports
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        // The value left-aligned in exactly `width` characters, then one space.
        const std::int32_t width = list.reportColumns[list.displayOrder[i]].width;
        std::size_t w = width > 0 ? std::size_t(width) : 0;
        if (w > kReportLineKeptChars - 1) w = kReportLineKeptChars - 1;
        cell.clear();
        AppendRuledText(cell, ReportValue(list, item, i, 2), TextRule::Line, w);
        if (cell.size() < w) cell.append(w - cell.size(), u' ');
        cell += u' ';
        WriteText(list, output, cell);
    }
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}

bool WriteCsvLine(ItemList& list, ReportOutput& output, const ListItem* item) {
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        const std::u16string_view text =
            item ? ReportValue(list, item, i, 2) : std::u16string_view(ReportTitle(list, i));
        WriteCsvCell(list, output, text, Neutralise(output, item, text));
        if (i != list.visibleColumnCount - 1) WriteText(list, output, u",");
    }
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}

// ---------------------------------------------------------------- starts

void WriteTabTitleLine(ItemList& list, ReportOutput& output) { WriteTabLine(list, output, nullptr); }
void WriteCsvTitleLine(ItemList& list, ReportOutput& output) { WriteCsvLine(list, output, nullptr); }
