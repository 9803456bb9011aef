#pragma once
// An unsorted command-line export written while the database is read. The
// list holds one batch of rows at a time: when it is full (kStreamedBatchRows
// rows, or texts of kStreamedBatchTextBytes) its rows are written and
// dropped, so a run over any number of rows, whatever they hold, keeps a few
// MiB in memory and writes each row while its texts are still in the
// processor's caches. The bytes are those of loading every row first and
// writing the list in its order.

#include <cstdint>
#include <string>
#include <string_view>

#include "cache/CacheDatabase.h"
#include "cache/EntrySource.h"
#include "itemlist/ReportFormat.h"

class CacheItemList;
class FileReportOutput;
class ListProgress;
class ReportOutput;
struct CacheEntry;

class StreamedExport : public CacheEntrySink {
public:
    // `progress` (may be null) is told of the rows read.
    StreamedExport(CacheItemList& list, ReportOutput& output, ReportFormat format, ListProgress* progress);

    // `output` is `file`, not yet open: Run opens it at `path` (standard
    // output when empty; OpenBatchOutput) once the database is open and its
    // table found, so a database that cannot be read creates no file.
    void OpenWhenReady(FileReportOutput& file, std::u16string_view path);

    // The whole run: every row of the configured database, written as it is
    // read between the start and the end of the file, which are written only
    // once the database's table is found. A record that cannot be written
    // stops the reading before the next row, with the error message shown.
    // The list's scanProblem tells afterwards whether the database could be
    // read; the list is left empty. True when every record was written;
    // false, with nothing written, when the table was not found or the
    // output could not be opened.
    bool Run();

    // Adds the entry to the list, and writes and drops the batch when it is full.
    void AddEntry(const CacheEntry& entry) override;
    // Opens the output (see OpenWhenReady) and writes the start of the file;
    // false when the output cannot be opened.
    bool TableOpened() override;
    // Once a batch could not be written: the reading stops before the next row.
    bool StopRequested() override { return !allWritten_; }

    SourceCounts sourceCounts;   // the rows read, by where they came from

private:
    // Whether the batch holds its most rows or its most text bytes.
    bool BatchIsFull() const;
    bool WriteBatch();

    FileReportOutput* fileToOpen_ = nullptr;
    std::u16string pathToOpen_;
    bool started_ = false;   // the start of the file is written

    CacheItemList& list_;
    ReportOutput& output_;
    ReportFormat format_;
    ListProgress* progress_;
    std::int32_t rowsRead_ = 0;
    bool allWritten_ = true;
};
