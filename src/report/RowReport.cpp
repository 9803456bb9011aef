/*
 * Writes the list control's rows as a report and builds the save dialog's filter list.
 * WriteRowReportTo follows the batch run's order: BeginReport, optional byte-order mark, start,
 * records, flush, end, flush. It walks display rows rather than the item array, and shows a wait
 * cursor meanwhile. WriteReport opens the file or standard output and hands back an error code
 * instead of showing it; RunReport adds the message box. BuildFilterList packs dialog entries into
 * a zero-separated string, and SaveFilterList feeds it one entry per format code.
 */
#include "report/RowReport.h"

#include <iterator>

#include "i18n/GetString.h"
#include "platform/WaitCursor.h"
#include "report/ErrorBox.h"
#include "report/ReportWriter.h"

bool WriteRowReportTo(ItemList& list, ReportOutput& output, ReportFormat format, bool noByteOrderMark,
                      bool selectedOnly) {
    BeginReport(list, format);
    // The flag is the reverse of the batch run's: here the mark is written unless the caller turns
    // it off.
    if (list.writeUnicode && !noByteOrderMark) {
        static const unsigned char kByteOrderMark[2] = {0xFF, 0xFE};
        output.Append(kByteOrderMark, 2);
    }
    // The cursor is restored after the end of the file; nothing between here and there returns
    // early.
    void* previousCursor = platform::ShowWaitCursor();
    WriteReportStart(list, output, format);

    bool allWritten = true;
    const std::int32_t rows = list.RowCount();
    // A failed write ends the loop, so later rows are skipped, but the end of the file is still
    // written.
    for (std::int32_t row = 0; row < rows && allWritten; ++row) {
        const ListItem* item = list.ItemAtRow(row);
        if (!item) continue;
        if (selectedOnly && !list.IsRowSelected(row)) continue;
        // Unlike the batch run's IncludeInExport, this test is also given the row.
        if (!list.IncludeItemInReport(item, row)) continue;
        allWritten = WriteItem(list, output, item, format);
    }
    // Every record must be on its way before the run counts as written; the
    // end of the file, like its start, may fail unreported.
    if (allWritten && !output.Flush()) allWritten = false;
    WriteReportEnd(list, output, format);
    output.Flush();
    platform::RestoreCursor(previousCursor);
    return allWritten;
}

bool WriteReport(ItemList& list, std::u16string_view path, ReportFormat format, bool noByteOrderMark,
                 bool selectedOnly, int* errorCode, bool neutraliseFormulas) {
    // Cleared first, so a caller sees 0 after a successful run.
    if (errorCode) *errorCode = 0;
    FileReportOutput output;
    output.neutraliseFormulas = neutraliseFormulas;
    const bool opened = path.empty() ? output.OpenStandardOutput() : output.Create(path);
    if (!opened) {
        // An open failure returns before any byte is written, with the open error code rather than
        // a write error.
        if (errorCode) *errorCode = output.openErrorCode();
        return false;
    }
    const bool allWritten = WriteRowReportTo(list, output, format, noByteOrderMark, selectedOnly);
    if (!allWritten && errorCode) *errorCode = output.errorCode();
    output.Close();
    return allWritten;
}

bool RunReport(ItemList& list, platform::WindowHandle owner, std::u16string_view path, ReportFormat format,
               bool noByteOrderMark, bool selectedOnly, bool neutraliseFormulas) {
    int error = 0;
    if (WriteReport(list, path, format, noByteOrderMark, selectedOnly, &error, neutraliseFormulas)) return true;
    // The path is passed as given, so for standard output it is empty.
    ShowErrorBox(error, owner, path);
    return false;
}

std::u16string BuildFilterList(const FilterEntry* entries, std::size_t count, std::size_t capacity) {
    std::u16string filter;
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string entry(entries[i].text);
        // Example: text "CSV" with pattern "*.csv" gives "CSV (*.csv)", a zero, "*.csv", a zero.
        entry += u" (";
        entry += entries[i].pattern;
        entry += u')';
        entry += u'\0';
        entry += entries[i].pattern;
        entry += u'\0';
        // The +2 reserves the two final zeros. Break, not continue, drops every later entry too,
        // so each kept entry's index still equals its position.
        if (filter.size() + entry.size() + 2 > capacity) break;
        filter += entry;
    }
    filter += u'\0';
    filter += u'\0';
    return filter;
}

std::u16string SaveFilterList(std::size_t capacity) {
    FilterEntry entries[kReportFormatCount];
    // Codes run from 1 to kReportFormatCount into slot code−1, so the dialog's 1-based filter
    // index is the format code.
    for (std::int32_t code = 1; code <= kReportFormatCount; ++code) {
        const auto format = ReportFormat(code);
        entries[code - 1] = {GetString(ReportFormatNameId(format)), ReportFormatPattern(format)};
    }
    return BuildFilterList(entries, std::size(entries), capacity);
}
