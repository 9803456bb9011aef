#include "cache/EvidenceScan.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Limits.h"
#include "cache/CacheEntry.h"
#include "cache/EntryDetails.h"
#include "cache/FreePageRecovery.h"
#include "platform/FileIdentity.h"
#include "platform/MessagePump.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"

namespace {

using EntrySet = std::unordered_set<std::int32_t>;

// What a row of one state is, to tell whether another state holds the same
// row: its response and request objects (BlobPairHash), and every other
// column of its rows in the three tables.
struct RowPrint {
    std::uint64_t blobs = 0;
    std::uint64_t rest = 0;
    bool operator==(const RowPrint& other) const { return blobs == other.blobs && rest == other.rest; }
};
using RowPrints = std::unordered_map<std::int32_t, RowPrint>;

std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
    return (seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2))) * 0xBF58476D1CE4E5B9ULL;
}

// A hash of the result columns from `first` on of the current row, their types included.
std::uint64_t ColumnsHash(sqlite3_stmt* statement, int first) {
    std::uint64_t hash = 0;
    const int count = sqlite3_column_count(statement);
    for (int i = first; i < count; ++i) {
        const int type = sqlite3_column_type(statement, i);
        std::uint64_t value = 0;
        if (type == SQLITE_INTEGER) {
            value = std::uint64_t(sqlite3_column_int64(statement, i));
        } else if (type == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(statement, i);
            std::memcpy(&value, &d, sizeof value);
        } else if (type != SQLITE_NULL) {
            const void* bytes = sqlite3_column_blob(statement, i);
            const int n = sqlite3_column_bytes(statement, i);
            value = std::hash<std::string_view>()(
                std::string_view(static_cast<const char*>(bytes ? bytes : ""), std::size_t(bytes && n > 0 ? n : 0)));
        }
        hash = Mix(Mix(hash, std::uint64_t(type)), value);
    }
    return hash;
}

// Runs `sql` over `db`, calling row(statement) for each row; false when it
// cannot be prepared or fails part-way (a table the schema lacks, a damaged page).
template <typename Row>
bool EachRow(sqlite3* db, const std::string& sql, Row row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// The prints of every row of `db` (of those of `only`, when given); false
// when its blob table cannot be read.
bool ReadRowPrints(sqlite3* db, RowPrints& prints, const EntrySet* only = nullptr) {
    prints.clear();
    const bool blobs = EachRow(db, "SELECT entry_ID, response_object, request_object, proto_props, user_info "
                                   "FROM cfurl_cache_blob_data",
                               [&prints, only](sqlite3_stmt* s) {
                                   const std::int32_t id = sqlite3_column_int(s, 0);
                                   if (only && !only->count(id)) return;   // its objects are never read
                                   RowPrint& p = prints[id];
                                   const void* response = sqlite3_column_blob(s, 1);
                                   const int responseBytes = sqlite3_column_bytes(s, 1);
                                   const void* request = sqlite3_column_blob(s, 2);
                                   const int requestBytes = sqlite3_column_bytes(s, 2);
                                   p.blobs = BlobPairHash(response, responseBytes, request, requestBytes);
                                   p.rest = Mix(p.rest, ColumnsHash(s, 3));
                               });
    if (!blobs) return false;
    // The other tables are absent from some schemas: only the rows they have count.
    for (const char* table : {"cfurl_cache_response", "cfurl_cache_receiver_data"}) {
        EachRow(db, std::string("SELECT entry_ID, * FROM ") + table, [&prints](sqlite3_stmt* s) {
            const auto found = prints.find(sqlite3_column_int(s, 0));
            if (found != prints.end()) found->second.rest = Mix(found->second.rest, ColumnsHash(s, 1));
        });
    }
    return true;
}

// The entries of the blob table of `db`; false when it cannot be read.
bool ReadEntryIds(sqlite3* db, EntrySet& ids) {
    ids.clear();
    return EachRow(db, "SELECT entry_ID FROM cfurl_cache_blob_data",
                   [&ids](sqlite3_stmt* s) { ids.insert(sqlite3_column_int(s, 0)); });
}

// The names of the body files the rows of `db` name (those of `only`, when given).
void AddBodyFileNames(sqlite3* db, const EntrySet* only, std::unordered_set<std::u16string>& names) {
    EachRow(db, "SELECT entry_ID, receiver_data FROM cfurl_cache_receiver_data WHERE isDataOnFS = 1",
            [&](sqlite3_stmt* s) {
                if (only && !only->count(sqlite3_column_int(s, 0))) return;
                const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
                const int n = sqlite3_column_bytes(s, 1);
                if (bytes && n > 0 && IsBodyFileName(bytes, n)) names.insert(std::u16string(bytes, bytes + n));
            });
}

void AddNote(EvidenceScanResult& result, const std::u16string& text) {
    if (!result.notes.empty()) result.notes += u' ';
    result.notes += text;
}

// Whether the load is to stop: the program quits, or the sink asks.
bool Stopping(CacheEntrySink& sink) { return !platform::PumpWhenDue() || sink.StopRequested(); }

// Earlier state `k` of a database with the log `log`: 0 is the main file
// alone, k the log cut after its k-th commit.
DatabaseState EarlierState(const WalLayout& log, std::size_t k) {
    if (k == 0) return DatabaseState(DatabaseState::Kind::MainFileAlone);
    return DatabaseState(DatabaseState::Kind::LogCut, log.commitEnds[k - 1]);
}

std::uint32_t AddState(CacheEntrySink& bodies, DatabaseState state) {
    bodies.states.push_back(std::move(state));
    return std::uint32_t(bodies.states.size() - 1);
}

}  // namespace

bool ScanEvidence(CacheEntrySink& sink, CacheEntrySink& bodies, const char16_t* path,
                  const EvidenceScanRequest& request, EvidenceScanResult& result, std::u16string* problem,
                  std::u16string* note) {
    result = EvidenceScanResult();
    bodies.states.assign(1, DatabaseState{});
    bodies.recovered.reset();
    const bool sources = request.sources || request.recover;
    const std::u16string logPath = std::u16string(path ? path : u"") + u"-wal";
    const bool hasLog = path && *path && platform::LookUpFile(logPath).kind == platform::FileKind::Regular &&
                        platform::LookUpFile(path).kind == platform::FileKind::Regular;
    if (sources && hasLog) {
        result.log = ReadWalLayoutOfFile(logPath);
        if (!result.log.problem.empty()) AddNote(result, u"The log: " + result.log.problem + u".");
    }

    // The rows that exist only with the log applied: those whose current
    // state the main file alone does not hold.
    RowPrints current;
    bool currentRead = false;
    EntrySet logEntries;
    if (sources && hasLog && !result.log.commitEnds.empty()) {
        const DatabaseState alone{DatabaseState::Kind::MainFileAlone};
        SqliteConnection mainDb, currentDb;
        mainDb.Reset(OpenCacheDatabase(path, true, &alone));
        currentDb.Reset(OpenCacheDatabase(path, true));
        RowPrints main;
        // A main file that holds no table yet (the whole database still in the log) holds no row.
        if (mainDb.Get()) ReadRowPrints(mainDb.Get(), main);
        currentRead = currentDb.Get() && ReadRowPrints(currentDb.Get(), current);
        if (currentRead) {
            for (const auto& [id, print] : current) {
                const auto found = main.find(id);
                if (found == main.end() || !(found->second == print)) logEntries.insert(id);
            }
        } else {
            AddNote(result, u"The rows of the log could not be told from those of the main file.");
        }
    }

    ScanPlan plan;
    plan.logEntries = logEntries.empty() ? nullptr : &logEntries;
    if (!ScanCacheDatabase(sink, path, problem, note, &plan, &result.counts)) {
        // A log that SQLite cannot apply (pages of another database, a
        // damaged page) must not hide the rows of the main file: when
        // nothing was read, the main file alone is.
        if (!hasLog || result.counts.total() != 0 || Stopping(sink)) return false;
        const DatabaseState alone{DatabaseState::Kind::MainFileAlone};
        sink.scanDatabase.Reset(OpenCacheDatabase(path, true, &alone));
        std::u16string why;
        const bool read =
            sink.scanDatabase.Get() && ScanCacheRows(sink, sink.scanDatabase.Get(), path, ScanPlan(), &why, &result.counts);
        sink.CloseScan();
        if (!read) return false;
        AddNote(result, u"The database could not be read with its log (" + (problem ? *problem : std::u16string()) +
                            u"): the main file alone was read.");
        if (problem) problem->clear();
        bodies.states[0] = alone;
        return true;
    }
    if (!request.recover || Stopping(sink)) return true;

    // The current state's rows, and the body files they name.
    std::unordered_set<std::u16string> namedFiles;
    {
        SqliteConnection currentDb;
        currentDb.Reset(OpenCacheDatabase(path, true));
        if (currentDb.Get()) {
            if (!currentRead) currentRead = ReadRowPrints(currentDb.Get(), current);
            AddBodyFileNames(currentDb.Get(), nullptr, namedFiles);
        }
    }
    // Blobs of rows already shown, by entry: a record equal to one is a copy.
    std::unordered_map<std::int32_t, std::uint64_t> shown;
    for (const auto& [id, print] : current) shown[id] = print.blobs;

    // Rows deleted since an earlier commit of the log: each state before the
    // current one, from the main file alone on; a row's last state is the
    // latest that holds it.
    const std::size_t commits = result.log.commitEnds.size();
    if (hasLog && commits > 0 && currentRead) {
        std::map<std::size_t, EntrySet> deletedByState;   // state number -> entries whose last state it is
        std::unordered_map<std::int32_t, std::size_t> lastState;
        // Newest first: the first state that holds a deleted row is its last.
        // Each state costs a read of the main file and of the log up to its
        // cut; a log of very many commits is read as far as a budget goes,
        // and the load says how far.
        const std::uint64_t mainBytes = platform::LookUpFile(path).size;
        std::uint64_t spent = 0;
        std::size_t unread = 0;
        for (std::size_t k = commits; k-- > 0;) {
            if (Stopping(sink)) return true;
            const DatabaseState state = EarlierState(result.log, k);
            spent += mainBytes + state.logBytes;
            if (spent > limits::kLogHistoryBudgetBytes) {
                unread = k + 1;
                break;
            }
            SqliteConnection db;
            db.Reset(OpenCacheDatabase(path, true, &state));
            EntrySet ids;
            if (!db.Get() || !ReadEntryIds(db.Get(), ids)) continue;   // no table yet, or a damaged state
            ++result.earlierStates;
            for (std::int32_t id : ids)
                if (!current.count(id)) lastState.emplace(id, k);
        }
        if (unread > 0)
            AddNote(result, u"The log holds " + platform::DecimalText((long long)commits) +
                                u" earlier states; the oldest " + platform::DecimalText((long long)unread) +
                                u" were not read (too many to read whole).");
        for (const auto& [id, k] : lastState) deletedByState[k].insert(id);
        for (auto& [k, ids] : deletedByState) {
            if (Stopping(sink)) return true;
            const DatabaseState state = EarlierState(result.log, k);
            sink.scanDatabase.Reset(OpenCacheDatabase(path, true, &state));
            if (!sink.scanDatabase.Get()) continue;
            ScanPlan history;
            history.state = AddState(bodies, state);
            history.source = EntrySource::LogHistory;
            history.only = &ids;
            std::u16string why;
            if (!ScanCacheRows(sink, sink.scanDatabase.Get(), path, history, &why, &result.counts))
                AddNote(result, u"An earlier state of the log could not be read to its end: " + why + u".");
            AddBodyFileNames(sink.scanDatabase.Get(), &ids, namedFiles);
            RowPrints prints;
            if (ReadRowPrints(sink.scanDatabase.Get(), prints, &ids))
                for (std::int32_t id : ids) shown[id] = prints[id].blobs;
            sink.CloseScan();
        }
    }
    if (Stopping(sink)) return true;

    // Records on the main file's free pages, but for copies of rows already shown.
    {
        auto recovered = std::make_shared<SqliteConnection>();
        FreePageRecovery found;
        const bool read = RecoverFreePageRecords(path, *recovered, found, [&sink] { return Stopping(sink); });
        if (!found.problem.empty()) AddNote(result, u"Recovery of free pages: " + found.problem + u".");
        if (read && recovered->Get() && found.blobRecords > 0) {
            bodies.recovered = recovered;
            ScanPlan free;
            free.state = AddState(bodies, DatabaseState{DatabaseState::Kind::Recovered});
            free.source = EntrySource::FreePages;
            free.copiesOf = &shown;
            std::u16string why;
            if (!ScanCacheRows(sink, recovered->Get(), path, free, &why, &result.counts))
                AddNote(result, u"The recovered records could not be read to their end: " + why + u".");
            AddBodyFileNames(recovered->Get(), nullptr, namedFiles);
        }
    }
    if (Stopping(sink)) return true;

    // Files in fsCachedData that no row names, in the order of their names.
    const std::u16string folder = BodyFileFolderOf(path);
    if (platform::LookUpFile(std::u16string_view(folder).substr(0, folder.size() - 1), false).kind ==
        platform::FileKind::Folder) {
        std::vector<platform::FolderEntry> entries;
        if (!platform::ListFolder(std::u16string_view(folder).substr(0, folder.size() - 1), entries))
            AddNote(result, u"The folder fsCachedData could not be read to its end.");
        std::sort(entries.begin(), entries.end(),
                  [](const platform::FolderEntry& a, const platform::FolderEntry& b) { return a.name < b.name; });
        CacheEntry entry;
        EntryDetails details;
        for (const platform::FolderEntry& file : entries) {
            if (file.facts.kind != platform::FileKind::Regular || namedFiles.count(file.name)) continue;
            if (Stopping(sink)) return true;
            if (!ReadBodyFileDetails(folder, file.name, true, details)) continue;
            entry.Reset();
            entry.source = EntrySource::BodyFile;
            entry.state = AddState(bodies, DatabaseState{DatabaseState::Kind::BodyFile, 0, file.name});
            if (details.mimeType) entry.contentType = entry.strings.add(details.mimeType->c_str());
            entry.details = &details;
            result.counts.Add(entry.source);
            sink.AddEntry(entry);
        }
    }
    return true;
}

std::u16string SourceCountsText(const SourceCounts& counts) {
    struct Part {
        EntrySource source;
        const char16_t* name;
    };
    static const Part kParts[] = {{EntrySource::Main, u"main"},
                                  {EntrySource::Log, u"log"},
                                  {EntrySource::LogHistory, u"deleted"},
                                  {EntrySource::FreePages, u"recovered"},
                                  {EntrySource::BodyFile, u"body files"}};
    std::u16string text;
    for (const Part& part : kParts) {
        if (counts.of(part.source) == 0) continue;
        if (!text.empty()) text += u", ";
        text += platform::FormatGroupedNumber(std::int64_t(counts.of(part.source)));
        text += u' ';
        text += part.name;
    }
    return text;
}
