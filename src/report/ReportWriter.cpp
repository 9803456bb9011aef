#include "report/ReportWriter.h"

#include "platform/Text.h"
#include "report/ErrorBox.h"
#include "report/HtmlReport.h"
#include "report/ValueText.h"
#include "report/XmlReport.h"

namespace {

// One fragment after ANSI conversion keeps as many bytes as a line keeps characters.
constexpr std::size_t kAnsiFragmentBytes = kReportLineKeptChars;
constexpr std::size_t kTextBlockTitleWidth = 18;
const std::u16string kSeparator(50, u'=');

// `text` in the ANSI code page, cut to the longest leading part whose
// conversion fits in `limit` bytes (never in the middle of a character or a
// surrogate pair), and up to its first zero byte.
std::string ToAnsiFragment(std::u16string_view text, std::size_t limit) {
    // Every character takes a byte at least, so no more than `limit` characters can fit.
    auto convert = [&](std::size_t count) {
        if (count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
        return platform::WideToAnsi(text.substr(0, count));
    };
    std::size_t high = text.size() < limit ? text.size() : limit;
    std::string bytes = convert(high);
    if (bytes.size() > limit) {
        // The longest prefix that fits: it is at least 0 characters and fewer than `high`.
        std::size_t low = 0;
        while (high - low > 1) {
            std::size_t middle = low + (high - low) / 2;
            if (convert(middle).size() <= limit)
                low = middle;
            else
                high = middle;
        }
        bytes = convert(low);
    }
    std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

}  // namespace

void CutToReportLine(std::u16string& text) {
    if (text.size() > kReportLineKeptChars) text.resize(kReportLineKeptChars);
}

bool WriteText(ItemList& list, ReportOutput& output, std::u16string_view text) {
    if (list.writeUnicode) {
        output.AppendUtf16Le(text);
    } else {
        std::string bytes = ToAnsiFragment(text, kAnsiFragmentBytes);
        output.Append(bytes.data(), bytes.size());
    }
    return true;
}

std::u16string_view ReportValue(ItemList& list, const ListItem* item, std::int32_t position,
                                std::int32_t bufferIndex) {
    std::u16string_view value = list.ItemTextView(item, list.displayOrder[position], bufferIndex);
    return value.substr(0, WholeCharacters(value, kReportLineKeptChars));
}

const char16_t* ReportTitle(const ItemList& list, std::int32_t position) {
    const char16_t* title = list.columns[list.displayOrder[position]].title;
    return title ? title : u"";
}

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

bool WriteItem(ItemList& list, ReportOutput& output, const ListItem* item, ReportFormat format) {
    if (!item) return false;
    switch (format) {
        case ReportFormat::TextFile: return WriteTextBlock(list, output, item);
        case ReportFormat::TabDelimited: return WriteTabLine(list, output, item);
        case ReportFormat::Tabular: return WriteTabularLine(list, output, item);
        case ReportFormat::CommaDelimited: return WriteCsvLine(list, output, item);
        case ReportFormat::HtmlHorizontal: return WriteHtmlRow(list, output, item);
        case ReportFormat::HtmlVertical: return WriteHtmlItemTable(list, output, item);
        case ReportFormat::Xml: return WriteXmlItem(list, output, item);
    }
    return false;
}

// ---------------------------------------------------------------- the run

void BeginReport(ItemList& list, ReportFormat format) {
    list.writeUnicode = ReportFormatIsUnicode(format) ? 1 : 0;
    list.BuildDisplayOrder();
}

void WriteReportStart(ItemList& list, ReportOutput& output, ReportFormat format) {
    switch (format) {
        case ReportFormat::HtmlHorizontal:
        case ReportFormat::HtmlVertical: list.WriteHtmlHeader(output, format); break;
        case ReportFormat::Xml: WriteXmlHeader(list, output); break;
        case ReportFormat::TabDelimited: WriteTabLine(list, output, nullptr); break;
        case ReportFormat::CommaDelimited: WriteCsvLine(list, output, nullptr); break;
        default: break;
    }
    output.EndRecord();
}

void WriteReportEnd(ItemList& list, ReportOutput& output, ReportFormat format) {
    switch (format) {
        case ReportFormat::HtmlHorizontal:
        case ReportFormat::HtmlVertical: list.WriteHtmlFooter(output, format); break;
        case ReportFormat::Xml: WriteXmlFooter(list, output); break;
        default: break;
    }
    output.EndRecord();
}

void StartBatchReport(ItemList& list, ReportOutput& output, ReportFormat format, bool byteOrderMark) {
    BeginReport(list, format);
    if (list.writeUnicode && byteOrderMark) {
        static const unsigned char kByteOrderMark[2] = {0xFF, 0xFE};
        output.Append(kByteOrderMark, 2);
    }
    // No wait cursor: this is the command line's run, with no window to show one over.
    WriteReportStart(list, output, format);   // failures here are ignored
}

bool WriteBatchItems(ItemList& list, ReportOutput& output, ReportFormat format) {
    for (std::int32_t i = 0; i < list.itemCount; ++i) {
        const ListItem* item = list.ItemAt(i);
        if (list.progress && i % kProgressStep == 0) list.progress->ItemsWritten(i, list.itemCount);
        if (!list.IncludeInExport(item)) continue;
        if (!WriteItem(list, output, item, format)) {
            ShowErrorBox(output.errorCode(), nullptr, output.destination);
            return false;
        }
    }
    return true;
}

bool FinishBatchReport(ItemList& list, ReportOutput& output, ReportFormat format, bool allWritten) {
    // Every record must be on its way before the run counts as written; the
    // end of the file, like its start, may fail unreported.
    if (allWritten && !output.Flush()) {
        ShowErrorBox(output.errorCode(), nullptr, output.destination);
        allWritten = false;
    }
    WriteReportEnd(list, output, format);
    output.Flush();
    return allWritten;
}

bool WriteBatchReportTo(ItemList& list, ReportOutput& output, ReportFormat format, bool byteOrderMark) {
    StartBatchReport(list, output, format, byteOrderMark);
    bool allWritten = WriteBatchItems(list, output, format);
    return FinishBatchReport(list, output, format, allWritten);
}

bool OpenBatchOutput(FileReportOutput& output, std::u16string_view path) {
    if (path.empty() ? output.OpenStandardOutput() : output.Create(path)) return true;
    ShowErrorBox(output.openErrorCode(), nullptr, path.empty() ? std::u16string_view(u"standard output") : path);
    return false;
}

bool WriteBatchReport(ItemList& list, std::u16string_view path, ReportFormat format, bool neutraliseFormulas) {
    FileReportOutput output;
    output.neutraliseFormulas = neutraliseFormulas;
    if (!OpenBatchOutput(output, path)) return false;
    bool allWritten = WriteBatchReportTo(list, output, format, true);
    output.Close();
    return allWritten;
}
