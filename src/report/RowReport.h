#pragma once
// The report run over the list's rows, as the window's save,
// copy and HTML report commands write it: the rows in their present
// order (all, or the selected ones), the visible columns in their present
// order. The formats, the start and the end of the file are those of the
// batch run (report/ReportWriter.h), so a save of every row writes the same
// bytes as the command-line export of the same rows in the same order.

#include <cstdint>
#include <string>
#include <string_view>

#include "itemlist/ItemList.h"
#include "itemlist/ReportFormat.h"
#include "itemlist/ReportOutput.h"
#include "platform/WindowHandles.h"

// Writes the report to an open output: the byte-order mark for the UTF-16
// formats unless `noByteOrderMark`, the start of the file, each row's record
// (a row without a record, an unselected row when `selectedOnly`, or a row
// the list leaves out of reports is skipped), the end of the file. Stops at
// the first record that cannot be written. True when every record was
// written. Shows no message.
bool WriteRowReportTo(ItemList& list, ReportOutput& output, ReportFormat format, bool noByteOrderMark,
                      bool selectedOnly);

// The same into the file at `path` (replaced when it exists), or standard
// output for an empty path. False, with nothing written, when the file
// cannot be created; `errorCode` (when given) then receives the system's
// error code, or that of the failed write. `neutraliseFormulas`: see ReportOutput.
bool WriteReport(ItemList& list, std::u16string_view path, ReportFormat format, bool noByteOrderMark,
                 bool selectedOnly, int* errorCode = nullptr, bool neutraliseFormulas = false);

// WriteReport, then on failure the error message "Error %d: %s", owned by `owner`.
bool RunReport(ItemList& list, platform::WindowHandle owner, std::u16string_view path, ReportFormat format,
               bool noByteOrderMark, bool selectedOnly, bool neutraliseFormulas = false);

// One entry of a file dialog's filter list: what the user reads, and the
// pattern of the files it shows.
struct FilterEntry {
    std::u16string_view text;
    std::u16string_view pattern;
};

// A file dialog's filter list: for each entry "<text> (<pattern>)", a zero,
// the pattern, a zero; then two more zeros. Entries that would take the list
// past `capacity` characters are left out from the last one back, so the
// filter index of every entry shown is still its position (from 1).
std::u16string BuildFilterList(const FilterEntry* entries, std::size_t count, std::size_t capacity = 1024);

// The save dialog's filter list: the formats in code order, under
// their translated names, so that a filter index is a format code.
std::u16string SaveFilterList(std::size_t capacity = 1024);
