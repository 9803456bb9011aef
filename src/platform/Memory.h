#pragma once
// Growing the large blocks of a load (string pools, item records).

#include <cstddef>

namespace platform {

// A malloc'ed block of `newBytes` holding the first `oldBytes` of `block`
// (null: a new block), which is released; like realloc, null with the block
// unchanged when the memory cannot be had. A block of 256 KiB or more is
// made with room to grow (address space only: pages are given memory when
// first written), and a growth that fits returns the same block, so a load
// does not copy its blocks at every doubling. Where the system offers large
// pages to a program, such a block is made of whole large pages and offered
// them before anything is written to it: a load touches tens of megabytes of
// fresh memory, and on some machines the fault of every small page costs
// more than the whole decoding of a row.
void* GrowBlock(void* block, std::size_t oldBytes, std::size_t newBytes);

}  // namespace platform
