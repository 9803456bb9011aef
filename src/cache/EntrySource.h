#pragma once
// Where a row of the list came from. A cache database in WAL mode is three
// files, and together they hold more than the rows of its current state:
// rows that only the log holds, rows deleted since an earlier commit of the
// log, records on the main file's free pages and body files that no row
// names any more. Every entry says which it is.

#include <cstdint>

enum class EntrySource : std::uint8_t {
    Main,         // in the main database file alone
    Log,          // its current state exists only with the "-wal" applied
    LogHistory,   // gone from the current state, read from an earlier commit
    FreePages,    // a record found on the main file's free pages
    BodyFile,     // a file in fsCachedData that no row names
};
constexpr int kEntrySourceCount = 5;

// The name the exports write: "main", "log", "log-history", "free-pages", "body-file".
const char16_t* EntrySourceName(EntrySource source);

// The source in words for a reader: "main database file", "write-ahead log",
// "deleted: an earlier state of the write-ahead log", "deleted: recovered
// from a free page", "body file without a row".
const char16_t* EntrySourceDescription(EntrySource source);

// Whether a row of this source is a live entry of the current state.
inline bool IsLiveSource(EntrySource source) { return source == EntrySource::Main || source == EntrySource::Log; }

// The number of rows of each source a load gave.
struct SourceCounts {
    std::uint64_t rows[kEntrySourceCount] = {};

    void Add(EntrySource source) { ++rows[int(source)]; }
    std::uint64_t of(EntrySource source) const { return rows[int(source)]; }
    std::uint64_t total() const {
        std::uint64_t sum = 0;
        for (std::uint64_t n : rows) sum += n;
        return sum;
    }
};
