/*
 * Runs a report in a chosen format. BeginReport copies the format's encoding into the list's
 * writeUnicode flag and builds the display order. WriteReportStart, WriteItem and WriteReportEnd
 * look up the format's entry in the format table and call its hooks. The batch run chains
 * StartBatchReport, WriteBatchItems and FinishBatchReport, and WriteBatchReport wraps that chain
 * in a FileReportOutput that it opens and closes. BeginReport has to come first, because every
 * later fragment and the byte-order mark check read writeUnicode.
 */
#include "report/ReportWriter.h"

#include "report/ErrorBox.h"
#include "report/ReportFormats.h"

// ---------------------------------------------------------------- the run

void BeginReport(ItemList& list, ReportFormat format) {
    list.writeUnicode = ReportFormatIsUnicode(format) ? 1 : 0;
    list.BuildDisplayOrder();
}

void WriteReportStart(ItemList& list, ReportOutput& output, ReportFormat format) {
    if (const ReportFormatWriter* writer = FormatWriter(format))
        if (writer->start) writer->start(list, output, format);
    // The record is ended even when the format is unknown or has no start hook, and the result is
    // dropped, so a start that fails goes unreported.
    output.EndRecord();
}

void WriteReportEnd(ItemList& list, ReportOutput& output, ReportFormat format) {
    if (const ReportFormatWriter* writer = FormatWriter(format))
        if (writer->end) writer->end(list, output, format);
    output.EndRecord();
}

bool WriteItem(ItemList& list, ReportOutput& output, const ListItem* item, ReportFormat format) {
    const ReportFormatWriter* writer = FormatWriter(format);
    // A null item or an unknown format gives false without calling the record writer; otherwise
    // the writer's own result is returned.
    return item && writer && writer->item(list, output, item);
}

void StartBatchReport(ItemList& list, ReportOutput& output, ReportFormat format, bool byteOrderMark) {
    BeginReport(list, format);
    if (list.writeUnicode && byteOrderMark) {
        // FF FE marks UTF-16 little-endian, the code units WriteText writes; it is appended before
        // the start, so it is the first two bytes.
        static const unsigned char kByteOrderMark[2] = {0xFF, 0xFE};
        output.Append(kByteOrderMark, 2);
    }
    // No wait cursor: this is the command line's run, with no window to show one over.
    WriteReportStart(list, output, format);   // failures here are ignored
}

bool WriteBatchItems(ItemList& list, ReportOutput& output, ReportFormat format) {
    for (std::int32_t i = 0; i < list.itemCount; ++i) {
        const ListItem* item = list.ItemAt(i);
        // Progress is reported at indices 0, kProgressStep, 2×kProgressStep and so on, before that
        // item is written, and items that IncludeInExport skips are counted too.
        if (list.progress && i % kProgressStep == 0) list.progress->ItemsWritten(i, list.itemCount);
        if (!list.IncludeInExport(item)) continue;
        if (!WriteItem(list, output, item, format)) {
            // The message has no owner window and names the output's destination.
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
        // The flush failure is shown only while allWritten held, so a record failure that was
        // already shown is not shown twice.
        allWritten = false;
    }
    WriteReportEnd(list, output, format);
    // This second flush pushes out the end of the file; its result does not change the return
    // value.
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
    // The output is closed on failure too; the result of Close is not part of the returned value.
    output.Close();
    return allWritten;
}
