#include "shell/StreamedExport.h"

#include "Limits.h"
#include "cache/CacheEntry.h"
#include "cachelist/CacheItemList.h"
#include "report/ReportWriter.h"

StreamedExport::StreamedExport(CacheItemList& list, ReportOutput& output, ReportFormat format,
                               ListProgress* progress)
    : list_(list), output_(output), format_(format), progress_(progress) {}

void StreamedExport::OpenWhenReady(FileReportOutput& file, std::u16string_view path) {
    fileToOpen_ = &file;
    pathToOpen_ = path;
}

bool StreamedExport::TableOpened() {
    list_.TableOpened();
    if (fileToOpen_ && !OpenBatchOutput(*fileToOpen_, pathToOpen_)) return false;
    StartBatchReport(list_, output_, format_, true);
    started_ = true;
    return true;
}

bool StreamedExport::Run() {
    // The list would count its batches, not the rows: the progress is told
    // here. Its texts are dropped with each batch, so none is looked up.
    ListProgress* listProgress = list_.progress;
    list_.progress = nullptr;
    const bool shareTexts = list_.shareTexts;
    list_.shareTexts = false;
    started_ = false;
    list_.itemCount = 0;
    detailLevel = list_.detailLevel;   // this sink is the one the scan asks
    list_.LoadItemsThrough(*this);   // TableOpened starts the file
    bool written = false;
    if (started_) {
        // A batch whose write failed was dropped, and nothing was added after it.
        if (allWritten_) WriteBatch();
        written = FinishBatchReport(list_, output_, format_, allWritten_);
    }
    list_.progress = listProgress;
    list_.shareTexts = shareTexts;
    return written;
}

void StreamedExport::AddEntry(const CacheEntry& entry) {
    if (!allWritten_) return;
    sourceCounts.Add(entry.source);
    list_.AddEntry(entry);
    ++rowsRead_;
    if (progress_ && rowsRead_ % kProgressStep == 0) progress_->ItemsLoaded(rowsRead_);
    if (BatchIsFull()) WriteBatch();   // a failed write stops the scan (StopRequested)
}

bool StreamedExport::BatchIsFull() const {
    if (list_.itemCount >= limits::kStreamedBatchRows) return true;
    const std::int64_t chars = std::int64_t(list_.uniqueTexts.charUsed) + list_.sharedTexts.charUsed;
    return chars * std::int64_t(sizeof(char16_t)) + list_.detailBytes() >= limits::kStreamedBatchTextBytes;
}

bool StreamedExport::WriteBatch() {
    allWritten_ = WriteBatchItems(list_, output_, format_);
    list_.DropItems();
    return allWritten_;
}
