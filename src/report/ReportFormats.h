#pragma once
// The table of report formats: for each format code, the three steps every
// format has — the start of the file, one record per item, the end of the
// file. The run (report/ReportWriter.h) drives a format only through this
// table. To add a format: its code in itemlist/ReportFormat.h (with its name
// and file pattern there), its writer in a file of its own on
// report/ReportText.h, and its row in ReportFormats.cpp.

#include "itemlist/ItemList.h"
#include "itemlist/ReportFormat.h"
#include "itemlist/ReportOutput.h"

struct ReportFormatWriter {
    // What comes before the first record (title line, page head, declaration);
    // null when nothing does. Failures here are not reported.
    void (*start)(ItemList& list, ReportOutput& output, ReportFormat format);
    // One record: ends it and returns whether it was written.
    bool (*item)(ItemList& list, ReportOutput& output, const ListItem* item);
    // What comes after the last record; null when nothing does.
    void (*end)(ItemList& list, ReportOutput& output, ReportFormat format);
};

// The writer of `format`; null for a code that is no format.
const ReportFormatWriter* FormatWriter(ReportFormat format);
