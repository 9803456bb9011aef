#pragma once
// The save formats. The code is the save dialog's filter index, the command
// line's format and what WriteItem dispatches on.

#include <cstdint>

enum class ReportFormat : std::int32_t {
    TextFile = 1,
    TabDelimited = 2,
    Tabular = 3,
    CommaDelimited = 4,
    HtmlHorizontal = 5,
    HtmlVertical = 6,
    Xml = 7,
    JsonLines = 8,   // the formats of whole entries (report/JsonReport.h): UTF-8
    Har = 9,
};
constexpr std::int32_t kReportFormatCount = 9;   // the codes run from 1 to this

// Whether the format writes whole entries, every field, rather than the
// list's visible columns: JSON Lines and HAR.
inline bool ReportFormatIsWholeEntries(ReportFormat format) {
    return format == ReportFormat::JsonLines || format == ReportFormat::Har;
}

// The name's string id of each format ("Text File" ...), and its file dialog pattern.
std::int32_t ReportFormatNameId(ReportFormat format);
const char16_t* ReportFormatPattern(ReportFormat format);
// UTF-16LE for the formats of the list's columns but CommaDelimited, which
// is written in the ANSI code page; the formats of whole entries write UTF-8
// themselves.
inline bool ReportFormatIsUnicode(ReportFormat format) {
    return format != ReportFormat::CommaDelimited && !ReportFormatIsWholeEntries(format);
}
