#pragma once
// The report run: the start of the file, every exported item, the end of the
// file, in the format asked for. It drives the formats through their table
// (report/ReportFormats.h) and depends on none of them; a format is added
// there. A run writes the visible columns in display order
// (BuildDisplayOrder at its start).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "itemlist/ItemList.h"
#include "itemlist/ReportFormat.h"
#include "itemlist/ReportOutput.h"
#include "report/ReportText.h"

// The whole batch run over the item array, in array order, to the file at
// `path` (replaced when it exists) or, for an empty path, to standard output.
// True when every record was written. Shows the error message ("Error %d: %s")
// itself when the output cannot be opened or a record cannot be written.
// `neutraliseFormulas`: see ReportOutput.
bool WriteBatchReport(ItemList& list, std::u16string_view path, ReportFormat format,
                      bool neutraliseFormulas = false);

// The run on an output that is already open: encoding, column order,
// byte-order mark (when `byteOrderMark` and the format is UTF-16), the start
// of the file, every exported item, the end of the file; everything is
// written when it returns. Stops at the first block of records whose write
// fails (the last one is written before the end of the file) and shows the
// error message for it; a failure of the end itself is not reported.
bool WriteBatchReportTo(ItemList& list, ReportOutput& output, ReportFormat format, bool byteOrderMark);

// The three steps of WriteBatchReportTo, for a run that writes its items
// in batches as they are loaded. Start: encoding, column order, byte-order
// mark, the start of the file. Items: the list's items in array order,
// stopping at the first record whose write fails and showing the error
// message for it; true when every record was written. Finish: every record
// flushed (a failure shown and counted only while `allWritten` holds), then
// the end of the file; returns whether everything was written.
void StartBatchReport(ItemList& list, ReportOutput& output, ReportFormat format, bool byteOrderMark);
bool WriteBatchItems(ItemList& list, ReportOutput& output, ReportFormat format);
bool FinishBatchReport(ItemList& list, ReportOutput& output, ReportFormat format, bool allWritten);

// Opens the file at `path` (replaced when it exists) or, for an empty path,
// standard output, for a batch run; shows the error message when it cannot.
bool OpenBatchOutput(FileReportOutput& output, std::u16string_view path);

// The pieces of a run, for runs over other sequences of items (the rows of
// the list control): set the encoding and column order, then the start of
// the file (title lines, HTML head, XML declaration) and its end.
void BeginReport(ItemList& list, ReportFormat format);
void WriteReportStart(ItemList& list, ReportOutput& output, ReportFormat format);
void WriteReportEnd(ItemList& list, ReportOutput& output, ReportFormat format);

// Writes one record in `format` through the format's record writer; false
// when the item is null, the write failed or the format is unknown.
bool WriteItem(ItemList& list, ReportOutput& output, const ListItem* item, ReportFormat format);
