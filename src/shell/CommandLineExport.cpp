#include "shell/CommandLineExport.h"

#include <string>

#include "Limits.h"
#include "cache/CacheDatabase.h"
#include "cache/EvidenceSet.h"
#include "cachelist/CacheFileCopy.h"
#include "cachelist/CacheItem.h"
#include "i18n/GetString.h"
#include "i18n/StringIds.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/ErrorText.h"
#include "platform/Text.h"
#include "itemlist/ReportFormat.h"
#include "itemlist/ReportOutput.h"
#include "report/EvidenceRecord.h"
#include "report/ReportWriter.h"
#include "shell/SettingsExchange.h"
#include "shell/StreamedExport.h"
#include "shell/TerminalProgress.h"
#include "shell/CommandLine.h"
#include "shell/AppState.h"

namespace {

struct SaveSwitch {
    const char16_t* name;
    ReportFormat format;
};
constexpr SaveSwitch kSaveSwitches[] = {
    {u"/stext", ReportFormat::TextFile},       {u"/stab", ReportFormat::TabDelimited},
    {u"/stabular", ReportFormat::Tabular},     {u"/scomma", ReportFormat::CommaDelimited},
    {u"/shtml", ReportFormat::HtmlHorizontal}, {u"/sverhtml", ReportFormat::HtmlVertical},
    {u"/sxml", ReportFormat::Xml},             {u"/sjsonl", ReportFormat::JsonLines},
    {u"/shar", ReportFormat::Har},
};

}  // namespace

std::int32_t ExportFormatFromSwitch(const char16_t* token) {
    for (const auto& s : kSaveSwitches)
        if (platform::EqualsIgnoreAsciiCase(token, s.name)) return std::int32_t(s.format);
    return 0;
}

bool ChooseCacheFile(AppState& app) {
    const CommandLine& line = app.commandLine;
    std::int32_t index = line.Find(u"/loadfile");
    if (index >= 0 && !platform::CopyWhole(line.Arg(index + 1), app.options.cacheDbFilename, limits::kPathChars))
        return false;
    if (app.options.cacheDbFilename[0] == 0) DefaultCachePath(app.options.cacheDbFilename);
    return true;
}

namespace {

// Why a path that does not fit limits::kPathChars is refused, in words.
std::u16string PathTooLongText() {
    return u"the path is longer than the " + platform::DecimalText(limits::kPathChars - 1) +
           u" characters a path can have";
}

std::u16string WithoutLineEnd(std::u16string text) {
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
    return text;
}

// Copies the bodies of all items, the last one first, into `folder` with the
// saved copy options. A summary goes to standard error, with the reasons of
// the bodies that could not be copied. False (with the reason on standard
// error) when the folder cannot be made, or when any body could not be copied.
bool CopyCacheFiles(AppState& app, const char16_t* folder) {
    CopyOptions options = app.options.copy;   // the saved folder itself stays as it was
    const bool fits = platform::CopyWhole(folder, options.copyFilesFolder, limits::kPathChars);
    if (!fits || !CreateDirectoryPath(options.copyFilesFolder)) {
        std::u16string message = GetString(kStrFolderAccessFailed);
        message += u" \"";
        message += folder;
        message += u"\"";
        if (!fits) message += u": " + PathTooLongText();
        platform::WriteErrorLine(message);
        return false;
    }
    CacheItemList& list = app.list;
    CacheFileCopy copy(list, options);
    copy.Open(app.options.cacheDbFilename);   // when it fails, every item fails and the summary says so
    for (std::int32_t i = list.itemCount - 1; i >= 0; --i) copy.CopyItem(*static_cast<const CacheItem*>(list.ItemAt(i)));
    std::u16string manifestPath;
    int manifestError = 0;
    const bool manifestWritten = copy.WriteManifest(manifestPath, manifestError);
    copy.Close();

    std::u16string summary = u"Copied ";
    summary += platform::DecimalText(copy.written);
    summary += copy.written == 1 ? u" cached body into \"" : u" cached bodies into \"";
    summary += options.copyFilesFolder;
    summary += u"\"";
    if (copy.failed > 0) {
        summary += u"; ";
        summary += platform::DecimalText(copy.failed);
        summary += u" could not be copied: ";
        summary += copy.FailureReasons();
    }
    platform::WriteErrorLine(summary);
    if (!manifestWritten) {
        platform::WriteErrorLine(manifestError == 0 ? EvidenceRefusal(manifestPath)
                                                    : u"Cannot write the manifest \"" + manifestPath + u"\": " +
                                                          WithoutLineEnd(platform::GetErrorText(manifestError)));
    }
    return copy.failed == 0 && manifestWritten;
}

// The rows of the loaded list by where they came from.
SourceCounts CountListSources(const CacheItemList& list) {
    SourceCounts counts;
    for (std::int32_t i = 0; i < list.itemCount; ++i)
        counts.Add(static_cast<const CacheItem*>(list.ItemAt(i))->source);
    return counts;
}

}  // namespace

bool RunCommandLineExport(AppState& app, int& exitCode) {
    const CommandLine& line = app.commandLine;
    std::int32_t format = 0;
    std::int32_t fileIndex = -1;
    std::int32_t copyIndex = -1;
    std::int32_t recordIndex = -1;
    for (std::int32_t i = 0; i + 1 < line.Count(); ++i) {
        std::int32_t code = ExportFormatFromSwitch(line.Arg(i));
        if (code != 0) {
            format = code;
            fileIndex = i + 1;
        } else if (platform::EqualsIgnoreAsciiCase(line.Arg(i), u"/copycachefiles")) {
            copyIndex = i + 1;
        } else if (platform::EqualsIgnoreAsciiCase(line.Arg(i), u"/hashlog")) {
            recordIndex = i + 1;
        }
    }
    if (format == 0 && copyIndex < 0 && recordIndex < 0) return false;
    const std::int64_t runAt = platform::UtcNowStamp();

    // A settings or language file the system cannot read is not taken for an
    // absent one: the run would not be the one asked for.
    const std::u16string unreachable = UnreachableProfileFiles(false);
    if (!unreachable.empty()) {
        platform::WriteErrorLine(unreachable);
        exitCode = 1;
        return true;
    }
    CacheItemList& list = app.list;
    list.Initialize();
    ExchangeConfiguration(app, 0);   // read even with "/nosaveload"; never written here
    if (!ChooseCacheFile(app)) {   // refused before anything is opened or written
        const std::int32_t index = line.Find(u"/loadfile");
        platform::WriteErrorLine(u"Cannot read the cache database \"" + std::u16string(line.Arg(index + 1)) +
                                 u"\": " + PathTooLongText());
        exitCode = 1;
        app.ReleaseList();
        return true;
    }

    for (std::int32_t i = 0; i < line.Count(); ++i) {
        if (!platform::EqualsIgnoreAsciiCase(line.Arg(i), u"/sort")) continue;
        const char16_t* value = line.Arg(i + 1);
        bool descending = value[0] == u'~';
        list.AddSortKey(descending ? value + 1 : value, descending);
    }

    // No output may be part of the cache being read (checked by the files'
    // identities, before anything is opened for writing); standard output is
    // no file the program opens.
    const EvidenceSet evidence(app.options.cacheDbFilename);
    bool refused = false;
    for (std::int32_t index : {format != 0 ? fileIndex : -1, copyIndex, recordIndex}) {
        if (index < 0 || line.Arg(index)[0] == 0 || !evidence.Contains(line.Arg(index))) continue;
        platform::WriteErrorLine(EvidenceRefusal(line.Arg(index)));
        refused = true;
    }
    if (refused) {
        exitCode = 1;
        app.ReleaseList();
        return true;
    }

    // Cells a spreadsheet would take for formulas become text, by the setting or the switch.
    const bool neutraliseFormulas = app.options.neutraliseFormulas != 0 || line.Find(u"/neutraliseformulas") >= 0;

    // The formats of whole entries read every field, and each body's
    // fingerprint (JSON Lines) or the body itself when it is written (HAR).
    if (format != 0 && ReportFormatIsWholeEntries(ReportFormat(format))) {
        list.detailLevel = ReportFormat(format) == ReportFormat::JsonLines ? EntryDetailLevel::Fingerprint
                                                                           : EntryDetailLevel::Fields;
        list.readSources = true;   // each entry says where it came from
    }
    // Every row the files hold, by the setting or the switch.
    if (line.Find(u"/recover") >= 0) app.options.recoverDeletedRows = 1;

    // The evidence as it is before the read, for the record, which counts
    // the rows by where they came from.
    EvidenceRecord record;
    if (recordIndex >= 0) {
        list.readSources = true;
        record.databasePath = app.options.cacheDbFilename;
        record.runAt = runAt;
        record.before = TakeEvidenceSnapshot(record.databasePath);
    }

    TerminalProgress progress(app.options.cacheDbFilename, format != 0 ? line.Arg(fileIndex) : u"");
    // No wait cursor: the run has no window to show one over, and on Wine
    // asking for the cursor starts the desktop process.
    //
    // No output is created before the database is open and its table found:
    // a database that cannot be read leaves no file behind, and a report
    // named for the database never replaces it before it is read.
    bool written = true;
    if (format == 0 && copyIndex < 0) {
        // The record alone: the rows are read as an export reads them, and only counted.
        std::u16string problem;
        CountRowsBySource(app.options.cacheDbFilename, app.options.recoverDeletedRows != 0, record.rows, problem,
                          list.tableFound);
        list.scanProblem = problem;
        list.scanNote = CacheSideFileNote(app.options.cacheDbFilename);
        record.rowsFrom = u"this run's own read of the database, which writes no report";
        if (!list.tableFound) written = false;
    } else if (format != 0 && copyIndex < 0 && line.Find(u"/nosort") >= 0) {
        // Nothing needs every row at once: they are written as they are read.
        FileReportOutput output;
        output.neutraliseFormulas = neutraliseFormulas;
        StreamedExport streamed(list, output, ReportFormat(format), &progress);
        streamed.OpenWhenReady(output, line.Arg(fileIndex));
        written = streamed.Run();
        output.Close();
        record.rows = streamed.sourceCounts;
        record.rowsFrom = u"this run's read of the database, the rows its export wrote";
    } else {
        list.progress = &progress;
        list.itemCount = 0;
        list.LoadItems();
        if (line.Find(u"/nosort") < 0) list.SortItemsByKeys();
        if (!list.tableFound) written = false;
        else if (format != 0)
            written = WriteBatchReport(list, line.Arg(fileIndex), ReportFormat(format), neutraliseFormulas);
        list.progress = nullptr;
        record.rows = CountListSources(list);
        record.rowsFrom = format != 0 ? u"this run's read of the database, the rows its export wrote"
                                      : u"this run's read of the database, the rows whose bodies it copied";
    }
    progress.Finish();
    if (copyIndex >= 0 && list.tableFound && !CopyCacheFiles(app, line.Arg(copyIndex))) written = false;

    // The record, written like every output only when the database could be
    // read: the evidence again after everything else is done.
    if (recordIndex >= 0 && list.tableFound) {
        record.readProblem = list.scanProblem;
        record.after = TakeEvidenceSnapshot(record.databasePath);
        const std::u16string recordPath = line.Arg(recordIndex);
        int error = 0;
        if (!WriteEvidenceRecord(recordPath, record, error)) {
            platform::WriteErrorLine(u"Cannot write the evidence record \"" + recordPath + u"\": " +
                                     WithoutLineEnd(platform::GetErrorText(error)));
            written = false;
        }
        if (!CompareSnapshots(record.before, record.after).empty())
            platform::WriteErrorLine(u"Warning: the files of the cache changed while it was read; the evidence "
                                     u"record lists the changes");
    }

    exitCode = 0;
    if (!list.scanNote.empty()) platform::WriteErrorLine(u"Note: " + list.scanNote);
    if (!list.lastScan.notes.empty()) platform::WriteErrorLine(u"Note: " + list.lastScan.notes);
    // What every row the files hold came to.
    if (app.options.recoverDeletedRows && list.lastScan.counts.total() > 0)
        platform::WriteErrorLine(u"Rows by source: " + SourceCountsText(list.lastScan.counts));
    if (!list.scanProblem.empty()) {
        std::u16string message = u"Cannot read the cache database \"";
        message += app.options.cacheDbFilename;
        message += u"\": ";
        message += list.scanProblem;
        platform::WriteErrorLine(message);
        exitCode = 1;
    }
    if (!written) exitCode = 1;
    app.ReleaseList();
    return true;
}
