#pragma once
// Every row the files of a cache still hold, each with where it came from
// (cache/EntrySource.h): the rows of the current state, told apart by
// whether they exist in the main file alone or only with the log applied;
// the rows deleted since an earlier commit of the log, in their last state
// before the delete; the records recovered from the main file's free pages;
// and the files in fsCachedData that no row names.
//
// Every state is read with SQLite itself through the read-only VFS: the main
// file alone (immutable) and the log cut after each of its commits
// (cache/WalLog.h, cache/ReadOnlyFile.h). Nothing beside the cache is
// written, created or locked in a way that changes it.

#include <cstdint>
#include <string>

#include "cache/CacheDatabase.h"
#include "cache/EntrySource.h"
#include "cache/WalLog.h"

// What a load reads beyond the rows of the current state.
struct EvidenceScanRequest {
    // Tell the rows that exist only with the log applied (EntrySource::Log)
    // from those of the main file: a database with a log is then read twice
    // more (its main file alone and its current state, row by row); without
    // a log nothing more is read. Without it every row is given Main.
    bool sources = false;
    // Also the deleted rows of the log's earlier states, the records on the
    // main file's free pages and the body files without a row (implies sources).
    bool recover = false;
};

// What a load found.
struct EvidenceScanResult {
    SourceCounts counts;            // rows handed to the sink, by source
    WalLayout log;                  // the log's layout (headerValid false without one, or unread)
    std::uint32_t earlierStates = 0;   // the log's earlier states read
    // What could not be read, in words, each part ending in "."; empty when
    // everything asked for was read.
    std::u16string notes;
};

// Reads the rows of the database at `path` into `sink` as ScanCacheDatabase
// does (the rows of the current state first, in its order), and then, by
// `request`, the rows of the other sources, each kind in its own order. The
// states the rows came from are set in `bodies.states` (and the recovered
// records kept in `bodies.recovered`): `bodies` is the sink that is asked
// for bodies and details of the rows later (it may be `sink`). True when the
// current state could be read (`problem` as ScanCacheDatabase gives it);
// what else could not be read is told in `result.notes`, and never stops
// the rest. A stop request (sink.StopRequested) ends the load between rows
// and between states.
bool ScanEvidence(CacheEntrySink& sink, CacheEntrySink& bodies, const char16_t* path,
                  const EvidenceScanRequest& request, EvidenceScanResult& result, std::u16string* problem = nullptr,
                  std::u16string* note = nullptr);

// The status text of the sources of a load: "1,150 main, 40 log, 10
// deleted, 3 recovered, 4 body files", leaving out the sources it holds none of.
std::u16string SourceCountsText(const SourceCounts& counts);
