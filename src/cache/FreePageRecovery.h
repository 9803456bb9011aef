#pragma once
// Records that a cache database's file still holds outside its live tables:
// rows deleted while secure_delete was off stay on the pages SQLite put on
// its free list until those pages are used again. SQLite's own recovery
// extension reads them; this sorts what it finds into the cache's tables.
//
// The database is only read, as every cache database is (cache/CacheDatabase.h):
// through the read-only VFS, as immutable, so its "-wal" is not applied and
// nothing beside it is opened, written or created. Recovery keeps its own
// working tables in private temporary databases of SQLite (in memory, or
// spilled to unnamed files of the system's temporary folder that vanish
// when closed); the live rows it reads on its way are dropped as they come.

#include <cstdint>
#include <functional>
#include <string>

#include "cache/CacheDatabase.h"

// What a recovery found and why it stopped.
struct FreePageRecovery {
    std::uint64_t blobRecords = 0;       // rows written to cfurl_cache_blob_data
    std::uint64_t responseRecords = 0;   // rows written to cfurl_cache_response
    std::uint64_t receiverRecords = 0;   // rows written to cfurl_cache_receiver_data
    std::uint64_t otherRecords = 0;      // records outside the live tables of no cache table's shape
    std::u16string problem;              // empty when it ran to its end
};

// Reads the main database file at `path` alone (its "-wal" not applied) with
// SQLite's recovery extension, configured with a lost-and-found table and
// with the pages on the free list read too, and puts into `out` a new
// in-memory database holding, in tables of the cache's own names and columns
//   cfurl_cache_blob_data(entry_ID, response_object, request_object, proto_props, user_info)
//   cfurl_cache_response(entry_ID, version, hash_value, storage_policy, request_key, time_stamp, partition)
//   cfurl_cache_receiver_data(entry_ID, isDataOnFS, receiver_data)
// only the records found outside the live tables whose shape is a row of
// one of those tables, as the file's schema defines it:
//   blob data   the table's field count; response_object and request_object
//               binary property lists (starting "bplist00"), proto_props and
//               user_info NULL or blobs;
//   response    the table's field count (partition only where the schema
//               has it); version, hash_value, storage_policy integers,
//               request_key a text (the URL), time_stamp a text;
//   receiver    isDataOnFS an integer where the schema has the column (else
//               written as 0); receiver_data a blob or a text.
// A record's first field (the entry_ID column, which SQLite stores as NULL
// for its INTEGER PRIMARY KEY) is NULL or an integer. entry_ID is the
// record's rowid where it survives, else that integer, else NULL. entry_ID
// is no key in `out`: several stale copies of one entry may be found, but
// exact duplicates are written once. Columns a record lacks are NULL.
//
// `stop` is asked between recovery steps; true ends it there, keeping what
// was found, with `problem` saying so. Returns false, with `problem` saying
// why and nothing in `out`, when nothing could be recovered at all (the
// file cannot be opened, is not a database or cannot be read). A recovery
// that fails half way keeps what it found and returns true, with `problem`
// saying why; a file shorter than its header says is one too.
bool RecoverFreePageRecords(const char16_t* path, SqliteConnection& out, FreePageRecovery& result,
                            const std::function<bool()>& stop = {});
