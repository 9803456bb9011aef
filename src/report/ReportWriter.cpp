#include "report/ReportWriter.h"

#include "platform/Text.h"
#include "report/ErrorBox.h"
#include "report/HtmlReport.h"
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
    return value.substr(0, kReportLineKeptChars);
}

const char16_t* ReportTitle(const ItemList& list, std::int32_t position) {
    const char16_t* title = list.columns[list.displayOrder[position]].title;
    return title ? title : u"";
}

// ---------------------------------------------------------------- record writers

bool WriteTextBlock(ItemList& list, ReportOutput& output, const ListItem* item) {
    WriteText(list, output, kSeparator + u"\r\n");
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::u16string line = ReportTitle(list, i);
        if (line.size() < kTextBlockTitleWidth) line.append(kTextBlockTitleWidth - line.size(), u' ');
        line += u": ";
        line += ReportValue(list, item, i, 2);
        line += u"\r\n";
        CutToReportLine(line);
        WriteText(list, output, line);
    }
    WriteText(list, output, kSeparator + u"\r\n\r\n");
    return output.EndRecord();
}

bool WriteTabLine(ItemList& list, ReportOutput& output, const ListItem* item) {
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        WriteText(list, output, item ? ReportValue(list, item, i, 2) : std::u16string_view(ReportTitle(list, i)));
        WriteText(list, output, u"\t");
    }
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}

bool WriteTabularLine(ItemList& list, ReportOutput& output, const ListItem* item) {
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        // The value left-aligned in exactly `width` characters, then one space.
        std::int32_t width = list.reportColumns[list.displayOrder[i]].width;
        std::size_t w = width > 0 ? std::size_t(width) : 0;
        std::u16string cell(ReportValue(list, item, i, 2).substr(0, w));
        if (cell.size() < w) cell.append(w - cell.size(), u' ');
        cell += u' ';
        CutToReportLine(cell);
        WriteText(list, output, cell);
    }
    WriteText(list, output, u"\r\n");
    return output.EndRecord();
}

bool WriteCsvLine(ItemList& list, ReportOutput& output, const ListItem* item) {
    for (std::int32_t i = 0; i < list.visibleColumnCount; ++i) {
        std::u16string_view text = item ? ReportValue(list, item, i, 2) : std::u16string_view(ReportTitle(list, i));
        if (text.find_first_of(u",\"") != std::u16string_view::npos) {
            std::u16string quoted = u"\"";
            for (char16_t c : text) {
                quoted += c;
                if (c == u'"') quoted += u'"';
            }
            quoted += u'"';
            CutToReportLine(quoted);
            WriteText(list, output, quoted);
        } else {
            WriteText(list, output, text);
        }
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

bool WriteBatchReport(ItemList& list, std::u16string_view path, ReportFormat format) {
    FileReportOutput output;
    if (!OpenBatchOutput(output, path)) return false;
    bool allWritten = WriteBatchReportTo(list, output, format, true);
    output.Close();
    return allWritten;
}
