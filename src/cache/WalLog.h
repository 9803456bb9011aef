#pragma once
// The layout of a write-ahead log ("-wal" file): where each committed state
// of the database ends in it, and what lies past the last one.
//
// A log is a 32-byte header followed by frames, each a 24-byte header and
// one page. A frame belongs to the log when its salts are the header's and
// its checksum continues the chain that starts at the header; a frame whose
// "database size" field is not zero ends a transaction (a commit). SQLite
// reads a log up to its last valid commit: each commit before it is an
// earlier state of the database, which SQLite itself reads when it is shown
// the log cut after that commit (OpenCacheDatabaseState).
//
// Frames past the last valid commit are of two kinds: frames of the chain
// written by a transaction that never committed, and frames after the chain
// breaks - left from an earlier generation of the log (other salts: the log
// was restarted and overwritten from its start) or damaged. They are counted,
// never read as a state.

#include <cstdint>
#include <string>
#include <vector>

struct WalLayout {
    bool headerValid = false;           // magic, version, page size and header checksum hold
    std::uint32_t pageSize = 0;
    std::uint32_t checkpointSequence = 0;
    std::uint32_t salt1 = 0, salt2 = 0;
    // The log's length in bytes up to and including each valid commit frame,
    // in order: the log cut at commitEnds[i] presents state i + 1 (the main
    // file alone is state 0). The last is the current state.
    std::vector<std::uint64_t> commitEnds;
    std::uint64_t committedFrames = 0;    // frames up to the last valid commit
    std::uint64_t uncommittedFrames = 0;  // valid frames after it (a transaction that never committed)
    std::uint64_t otherSaltFrames = 0;    // whole frames past the chain with other salts (an earlier log generation)
    std::uint64_t brokenFrames = 0;       // whole frames past the chain with the log's salts but a broken checksum
    std::uint64_t tailBytes = 0;          // bytes after the last whole frame
    // Why the chain ended before the end of the file, in words ("frame 12:
    // its checksum does not continue the chain"); empty when every frame
    // belongs to it or the log is empty.
    std::u16string problem;
};

// Reads a log sequentially: `read(buffer, bytes)` fills `buffer` with the
// next `bytes` bytes and returns how many it gave (fewer only at the end of
// the file or on a read error). Reads at most one header and one frame at a
// time; never more than `maxBytes` of the log (the rest counts as tail).
class WalSource {
public:
    virtual ~WalSource() = default;
    virtual std::size_t Read(void* buffer, std::size_t bytes) = 0;
};
WalLayout ReadWalLayout(WalSource& source, std::uint64_t maxBytes = ~std::uint64_t(0));
// The same over bytes in memory.
WalLayout ReadWalLayout(const void* bytes, std::size_t size);
// Whether the file at `path` begins with a valid log header (its first 32
// bytes alone are read). SQLite reads a log without one as empty; read
// without a trustworthy wal-index, it would instead retry for seconds and
// fail, so such a log is read as absent (OpenCacheDatabase).
bool WalHeaderHolds(const std::u16string& path);
// The same for the file at `path`; a layout with !headerValid (and the reason
// in problem) when it cannot be opened or is no regular file.
WalLayout ReadWalLayoutOfFile(const std::u16string& path);
