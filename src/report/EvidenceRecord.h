#pragma once
// The record of the evidence a run read ("/hashlog", File > Save Evidence
// Record...): every file of the cache - the database, its "-wal", "-shm" and
// "-journal" when present, and every file below "fsCachedData" beside it -
// with its size, modification time and SHA-256, taken before the read and
// again after it, the verdict of comparing the two, and the rows of the read
// by where they came from (cache/EntrySource.h).
//
// Taking a snapshot only reads: each file is looked at without being opened
// (platform/FileIdentity.h) and then read front to back as a regular file
// standing at its own path. A symbolic link (on Windows any reparse point)
// in the body folder, or the body folder itself being one, is listed and
// never followed; a pipe, a device or a socket is listed and never opened.
// Only the database's own path is followed when it is a link, as the reader
// follows it. Nothing is written, created or locked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cache/EntrySource.h"
#include "platform/FileIdentity.h"

// One file of the cache as a snapshot saw it.
struct EvidenceFile {
    std::u16string path;             // the path it was looked at by
    platform::FileKind kind = platform::FileKind::Missing;
    std::uint64_t size = 0;          // bytes of a regular file
    std::int64_t modified = 0;       // last-write stamp (platform/Time.h); 0 when it could not be told
    std::string sha256;              // 64 lower-case hexadecimal digits; empty when it was not read
    std::u16string notRead;          // why it was not read ("symbolic link, not followed", ...); empty when read
};

struct EvidenceSnapshot {
    std::int64_t takenAt = 0;          // when it was started (stamp)
    std::vector<EvidenceFile> files;   // the database, its side files, then the body folder's entries by path
};

// The snapshot of the cache whose database is at `databasePath` (see above).
// A side file or body folder that does not exist is not listed; the
// database is listed even when it is missing (kind Missing), so that its
// absence shows. Folders below "fsCachedData" are walked to a depth of 16;
// deeper ones are listed as not read.
EvidenceSnapshot TakeEvidenceSnapshot(std::u16string_view databasePath);

// What differs between two snapshots of one cache, one line per change in
// words: a file that appeared or disappeared, changed its kind, size,
// modification time or SHA-256, or could be read once and not the other
// time. Files are matched by path. Empty when nothing changed.
std::vector<std::u16string> CompareSnapshots(const EvidenceSnapshot& before, const EvidenceSnapshot& after);

// Everything a record says.
struct EvidenceRecord {
    std::u16string databasePath;
    std::int64_t runAt = 0;          // when the run started (stamp)
    EvidenceSnapshot before;
    EvidenceSnapshot after;
    SourceCounts rows;               // the rows of the read, by source
    std::u16string rowsFrom;         // which read gave them, in words
    std::u16string readProblem;      // why the read stopped short; empty when it read every row
};

// The record as UTF-8 text, lines ending with "\n" (format in the README:
// "A record of the evidence"). Paths and reasons are written as text that
// cannot break a line: a control character shows as "\xHH".
std::string EvidenceRecordText(const EvidenceRecord& record);

// Writes the record text to `path` (replacing a file there), or to standard
// output when `path` is empty. False when it could not be written; the
// system's error code is then in `errorCode`.
bool WriteEvidenceRecord(std::u16string_view path, const EvidenceRecord& record, int& errorCode);

// Reads every row of the database at `databasePath` as an export does
// (with `recover`, every row its files hold: cache/EvidenceScan.h), keeping
// none, and counts them by source into `counts`. False, with the
// reason in `problem`, when the database cannot be opened, lacks its table
// or fails part-way (the rows read before are counted); `tableFound` says
// whether its table was found.
bool CountRowsBySource(const char16_t* databasePath, bool recover, SourceCounts& counts, std::u16string& problem,
                       bool& tableFound);
