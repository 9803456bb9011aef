#pragma once
// The cache database: where the browser keeps it, the scan of its blob table
// into CacheEntry records, and the extraction of cached bodies.
//
// The database is only ever read, and it may be an evidence copy: the
// database, its "-wal" and its "-shm" file stay byte for byte as they were,
// modification times included, and no file is ever created beside them. It
// is opened read-only through the read-only VFS (cache/ReadOnlyFile.h),
// which reads the rows kept in the "-wal" file without opening "-shm"; when
// no "-wal" file lies beside it, it is opened as immutable. A path at which
// nothing exists opens nothing and creates nothing.
//
// Only regular files are opened: the database, its "-wal" and "-journal"
// and the body files. What is checked first, without opening it (a named
// pipe would otherwise stop the run for ever): a database that is no regular
// file is refused, and a side file that is none is read as absent.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cache/EntrySource.h"
#include "cache/EvidenceSet.h"

struct CacheEntry;
struct EntryDetails;
struct sqlite3;
struct sqlite3_stmt;

// What became of one body that was to be written to a file.
enum class BodyOutcome : std::int32_t {
    Written,            // every byte is in the target file
    NoDatabase,         // the cache database could not be opened
    NoBody,             // the cache holds no body for the entry (no row)
    BodyFileUnusable,   // the body's own file is missing, no regular file (a folder, a link, a pipe), named
                        // as the browser never names one, or not in a real fsCachedData folder
    BodyTooLarge,       // the body's own file is larger than limits::kBodyFileMaxBytes
    TargetIsEvidence,   // the target is part of the cache being read (cache/EvidenceSet.h)
    TargetNotWritten,   // the target file could not be created or written
    NoTargetName,       // no usable target name (the copy finds none, or the target path is empty)
};
constexpr int kBodyOutcomeCount = 8;

// The outcome of one body extraction, the size of a body too large to copy,
// and of a body written its size and SHA-256.
struct BodyResult {
    BodyResult() = default;
    BodyResult(BodyOutcome outcome_, std::uint64_t bodyBytes_ = 0) : outcome(outcome_), bodyBytes(bodyBytes_) {}

    BodyOutcome outcome = BodyOutcome::Written;
    std::uint64_t bodyBytes = 0;   // the body file's size when outcome is BodyTooLarge; the bytes written when Written
    std::string sha256;            // of the bytes written (64 lower-case hexadecimal digits) when Written
};

// Owners of a SQLite connection and of a prepared statement: each closes
// (finalizes) the handle it holds when it is given another, reset or ended.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection() { Reset(); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    void Reset(sqlite3* handle = nullptr);
    sqlite3* Get() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
};
class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement() { Reset(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    void Reset(sqlite3_stmt* handle = nullptr);
    sqlite3_stmt* Get() const { return handle_; }

private:
    sqlite3_stmt* handle_ = nullptr;
};

// One state of a cache database that rows can be read from. The sink of a
// load numbers the states its rows came from (CacheEntry::state): 0 is the
// current state, what SQLite shows.
struct DatabaseState {
    enum class Kind : std::uint8_t {
        Current,         // the database with its "-wal" applied, as SQLite shows it
        MainFileAlone,   // the main file without its log: the state before the log's first commit
        LogCut,          // the main file with the log cut after one of its commits
        Recovered,       // the records recovered from the main file's free pages (the sink holds them)
        BodyFile,        // one file in fsCachedData that no row names
    };
    DatabaseState() = default;
    explicit DatabaseState(Kind what, std::uint64_t bytes = 0, std::u16string file = {})
        : kind(what), logBytes(bytes), bodyFile(std::move(file)) {}

    Kind kind = Kind::Current;
    std::uint64_t logBytes = 0;   // LogCut: the log's first bytes that make the state
    std::u16string bodyFile;      // BodyFile: the file's name in fsCachedData
};

// What a scan reads beyond the twelve fields of the list (cache/EntryDetails.h).
enum class EntryDetailLevel : std::uint8_t {
    None,          // the twelve fields alone
    Fields,        // every field: the row's columns, request, response and where the body is
    Fingerprint,   // every field and each body's SHA-256, which reads every body
};

// Receives the entries of a scan, and holds the connection used to extract bodies.
class CacheEntrySink {
public:
    CacheEntrySink() = default;
    CacheEntrySink(const CacheEntrySink&) = delete;
    CacheEntrySink& operator=(const CacheEntrySink&) = delete;

    // Slot 0: one finished entry; the entry and its texts are valid only
    // during the call, so the receiver copies what it keeps. Does nothing here.
    virtual void AddEntry(const CacheEntry& entry);
    // Slot 1: closes the body connection.
    virtual ~CacheEntrySink();
    // Slot 2: the scan has opened the database and prepared its statement
    // over the blob table, before the first row; false stops the scan there,
    // as a stop request does. Returns true here.
    virtual bool TableOpened();
    // Slot 3: asked before every row, after the waiting messages were
    // dispatched: true stops the scan there (the window's Stop, an export
    // whose output failed). Returns false here.
    virtual bool StopRequested();

    // Opens the database at `path` for body extraction (closing any earlier
    // connection), as OpenCacheDatabase does, and gathers its evidence (even
    // when it cannot be opened). True when a connection was obtained.
    bool OpenBodyDatabase(const char16_t* path);
    // Writes the cached body of entry `entryId` to `targetPath`, replacing any
    // file there. True when the file was created and every byte written; a
    // NULL or empty body gives an empty file and true. False without a
    // connection, without a row, when the target is part of the evidence, or
    // on a file error; `result` (when given) receives why. No target file is
    // created unless the body can be read.
    //
    // Where the receiver table has the isDataOnFS column and a row has 1 in
    // it, the row holds the name of the body's own file in the folder
    // "fsCachedData" beside the database, and that file's bytes are copied.
    // A name that IsBodyFileName refuses is never looked up; the file is read
    // only when it is a regular file standing in that folder itself (not a
    // symbolic link or reparse point, and the folder none either) and no
    // larger than limits::kBodyFileMaxBytes. Nothing is written there.
    //
    // Each of these reads entry `entryId` of database state `state`
    // (CacheEntry::state; see `states`): 0 is the current state. A state
    // holding one body file (DatabaseState::BodyFile) reads that file, and
    // `entryId` does not matter.
    bool ExtractBody(std::int32_t entryId, const char16_t* targetPath, BodyResult* result = nullptr,
                     std::uint32_t state = 0);
    // The cached body of entry `entryId` into `body`, by the rules of
    // ExtractBody, when it is at most `maxBytes`; false (with `body` empty)
    // without a connection, a row or a body, or when it cannot be read or is larger.
    bool ReadBody(std::int32_t entryId, std::uint64_t maxBytes, std::vector<unsigned char>& body,
                  std::uint32_t state = 0);
    // The first `maxBytes` bytes of the cached body of entry `entryId` (all
    // of it when it is no larger) into `body`, by the rules of ExtractBody,
    // and its whole size into `fullBytes`: a body larger than `maxBytes` is
    // read cut, never whole. False (with `body` empty, `fullBytes` 0) without
    // a connection, a row or a body, or when it cannot be read.
    bool ReadBodyStart(std::int32_t entryId, std::uint64_t maxBytes, std::vector<unsigned char>& body,
                       std::uint64_t& fullBytes, std::uint32_t state = 0);
    // Every field of entry `entryId` as a scan at EntryDetailLevel::Fields
    // reads it (the same reading: the row's columns, request, response, where
    // the body is and its size), and with `fingerprint` its body's SHA-256 as
    // at EntryDetailLevel::Fingerprint, through the body connection.
    // False, with `details` cleared, without a connection or a row.
    bool ReadEntryDetails(std::int32_t entryId, EntryDetails& details, bool fingerprint = false,
                          std::uint32_t state = 0);
    // Closes the body connection, if any.
    void CloseBodyDatabase();
    // The evidence of the database last given to OpenBodyDatabase; empty
    // after CloseBodyDatabase.
    const EvidenceSet& evidence() const { return evidence_; }
    // Finalizes and closes what a scan into this sink left open: one that
    // never returned, because a fault inside it was caught further out and
    // its frames were unwound without their destructors. Every scan closes
    // its own on every way it returns; the next scan and the sink's end call
    // this too.
    void CloseScan();

    sqlite3* bodyDatabase = nullptr;
    // The states of the database that the rows of the last load came from,
    // by CacheEntry::state: [0] is the current state. The load that reads
    // more than the current state sets them (cache/EvidenceScan.h), with the
    // records recovered from free pages in `recovered`; the body connection
    // opens an earlier state when a body or detail of it is asked for.
    std::vector<DatabaseState> states{DatabaseState{}};
    std::shared_ptr<SqliteConnection> recovered;
    // What the scan reads of each row besides the twelve fields; with more
    // than None each entry it hands over carries its details.
    EntryDetailLevel detailLevel = EntryDetailLevel::None;
    // The running scan's connection and statement (the statement is declared
    // last, so it is finalized first). They are held here, not on the scan's
    // stack, so that CloseScan can reach them after a fault.
    SqliteConnection scanDatabase;
    SqliteStatement scanStatement;

    // The connection that reads state `state`: the body connection for 0,
    // an earlier state opened on first use; null without a body connection,
    // for a state of a body file and for a number no state has.
    sqlite3* DatabaseOf(std::uint32_t state);
    // The state's body file (DatabaseState::BodyFile), null for any other.
    const std::u16string* BodyFileOf(std::uint32_t state) const;
    // The body files' folder of the open database, its separator included.
    const std::u16string& bodyFileFolder() const { return bodyFileFolder_; }

private:
    BodyResult ExtractBodyTo(std::int32_t entryId, const char16_t* targetPath, std::uint32_t state);
    // The statement selecting the body of `entryId` in `db` (with where it
    // is kept, `saysWhere`, in today's schema); null when it cannot be prepared.
    sqlite3_stmt* PrepareBodyStatement(sqlite3* db, std::int32_t entryId, bool& saysWhere);
    // ReadBody and ReadBodyStart: with `cut`, a larger body is read up to
    // `maxBytes`; without, it is not read at all.
    bool ReadBodyPart(std::int32_t entryId, std::uint64_t maxBytes, bool cut, std::vector<unsigned char>& body,
                      std::uint64_t& fullBytes, std::uint32_t state);

    std::u16string bodyPath_;   // the database given to OpenBodyDatabase
    std::vector<std::unique_ptr<SqliteConnection>> stateDatabases_;   // by state; [0] unused

    std::u16string bodyFileFolder_;   // the body files' folder of the open database, separator included
    EvidenceSet evidence_;
};

// How a scan reads one state of a database (ScanCacheRows).
struct ScanPlan {
    std::uint32_t state = 0;                   // CacheEntry::state of its rows
    EntrySource source = EntrySource::Main;    // CacheEntry::source of its rows
    // Rows of the current state that exist only with the log applied: given source Log.
    const std::unordered_set<std::int32_t>* logEntries = nullptr;
    // When given, only these entries are read.
    const std::unordered_set<std::int32_t>* only = nullptr;
    // When given, a row whose blobs hash (BlobPairHash) to the value given
    // for its entry is a copy of a row already shown, and is left out.
    const std::unordered_map<std::int32_t, std::uint64_t>* copiesOf = nullptr;
};

// A hash of a row's response and request objects, to tell copies of one row apart from other rows.
std::uint64_t BlobPairHash(const void* response, int responseBytes, const void* request, int requestBytes);

// Scans the rows of the open connection `db` (of the database at `path`,
// beside which the body files lie) into the sink as ScanCacheDatabase does,
// by `plan`. The sink's scan statement is used; the connection stays the
// caller's. Rows of the plan's source are counted into `counts` when given.
bool ScanCacheRows(CacheEntrySink& sink, sqlite3* db, const char16_t* path, const ScanPlan& plan,
                   std::u16string* problem, SourceCounts* counts = nullptr);

// Reads every row of the blob table of the database at `path` into
// sink.AddEntry (with the entry's details as sink.detailLevel asks: the
// columns of the response and receiver tables that exist in the database's
// schema, joined by entry number, in the blob table's order), dispatching
// waiting messages between rows and stopping before the next row once
// sink.StopRequested() says so. Once the table's
// statement is prepared, sink.TableOpened is called first. Rows whose request
// or response blob is NULL or empty are skipped. True when the table could be
// read to its end (or until stopped); false when the database cannot be
// opened (missing, no regular file), has no blob table or fails while it is
// read. On false, `problem` (when given) receives the reason in words.
// `note` (when given) receives CacheSideFileNote of the path.
// `plan` (when given) says how: the state is the current one.
bool ScanCacheDatabase(CacheEntrySink& sink, const char16_t* path, std::u16string* problem = nullptr,
                       std::u16string* note = nullptr, const ScanPlan* plan = nullptr, SourceCounts* counts = nullptr);

// Where the body files of the database at `path` lie: the folder
// "fsCachedData" beside it, its separator included.
std::u16string BodyFileFolderOf(const char16_t* path);

// Every field of the body file `name` in `folder` (its separator included)
// that a body file without a row has: where the body is, its size, its
// time, the MIME type sniffed from its first bytes and (with `fingerprint`)
// its SHA-256. False, with the details cleared, when it is no regular file
// standing in the folder itself or the name is no plain name.
bool ReadBodyFileDetails(const std::u16string& folder, const std::u16string& name, bool fingerprint,
                         EntryDetails& details);

// What the reader set aside beside the database at `path`: a "-wal" or
// "-journal" that exists but is no regular file (a pipe, a folder, a device)
// is read as absent, and this names it, e.g. "Cache.db-wal is no regular
// file and was read as absent". Empty when there is none.
std::u16string CacheSideFileNote(const char16_t* path);

// The number of rows of the blob table of the database at `path`, opened as
// the scan opens it; -1 when it cannot be told. It reads every page of the
// table (not the blobs' overflow pages): for a progress display, not for
// every load.
std::int64_t CountCacheRows(const char16_t* path);

// Opens the cache database read-only as described above. Null on failure
// (a missing file, no regular file, an empty path). Close with sqlite3_close. `readAhead`
// reads the file in blocks (cache/ReadAheadFile.h): for whole-table scans;
// lookups of single rows read only the pages they need.
// With `state`, an earlier state of the database (DatabaseState::MainFileAlone
// or LogCut; null for another kind, and for a cut of a database without a log).
sqlite3* OpenCacheDatabase(const char16_t* path, bool readAhead = false, const DatabaseState* state = nullptr);
// The "file:" URI with which OpenCacheDatabase opens `path`: the path as
// UTF-8, percent-encoded but for letters, digits, "-._~/:"; on Windows '\\'
// is written as '/' and a drive path as "file:///C:/...", but a path in the
// long-path form keeps its backslashes ("file:///%5C%5C%3F%5CC:%5C...").
// With `immutable`, "?immutable=1" follows; else with `logBytes` >= 0,
// "?logbytes=N" (the log cut after its first N bytes, cache/ReadOnlyFile.h).
std::string CacheDatabaseUri(const char16_t* path, bool immutable, long long logBytes = -1);

// The statement that selects the body of entry `entryId`; `withPlace` adds
// the isDataOnFS column of today's caches as the second result column.
std::string BodyStatement(std::int32_t entryId, bool withPlace = false);

// A body file's name as the browser gives them: 36 characters, hexadecimal
// digits (either case) in groups of 8, 4, 4, 4 and 12, each group after the
// first preceded by '-'.
constexpr int kBodyFileNameChars = 36;
// True when the `length` bytes at `name` are such a name: nothing else (no
// separator, no "..", no drive, no other length or character) can be one.
bool IsBodyFileName(const void* name, int length);

// The user's local application-data folder into `out` (kPathChars
// characters); true when not empty.
bool LocalAppDataFolder(char16_t* out);
// The default database path into `out` (kPathChars characters): the first of
// the places platform::DefaultCacheRelativePaths names below that folder at
// which something exists and whose path fits, or the empty text.
void DefaultCachePath(char16_t* out);
