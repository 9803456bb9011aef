// Feeds arbitrary bytes to the write-ahead log's layout reader as a "-wal"
// file. Besides the sanitizers' checks: each commit ends on a frame boundary
// after the one before, within the bytes; the frames counted and the tail
// account for every byte after the header; a header that holds gives a page
// size SQLite takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cache/WalLog.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WalLayout layout = ReadWalLayout(data, size);
    if (!layout.headerValid) {
        Require(layout.commitEnds.empty());
        return 0;
    }
    const std::uint64_t page = layout.pageSize;
    Require(page >= 512 && page <= 65536 && (page & (page - 1)) == 0);
    const std::uint64_t frame = 24 + page;
    std::uint64_t previous = 32;
    for (std::uint64_t end : layout.commitEnds) {
        Require(end > previous && end <= size && (end - 32) % frame == 0);
        previous = end;
    }
    const std::uint64_t frames =
        layout.committedFrames + layout.uncommittedFrames + layout.otherSaltFrames + layout.brokenFrames;
    Require(32 + frames * frame + layout.tailBytes == size);
    Require(layout.tailBytes < frame);
    Require(layout.commitEnds.empty() ? layout.committedFrames == 0
                                      : layout.commitEnds.back() == 32 + layout.committedFrames * frame);
    return 0;
}
