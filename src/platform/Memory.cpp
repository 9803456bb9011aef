#include "platform/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

// A block of `bytes` from malloc, made of whole large pages where the system
// offers them to a program; and the bytes a block really holds, as the
// allocator knows them (0 when it cannot tell). In posix/ and win32/.
void* NewLargeBlock(std::size_t bytes);
std::size_t HeldBytes(void* block);

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kLargeBlock = std::size_t(256) << 10;   // from here on, whole large pages
constexpr std::size_t kFirstStep = std::size_t(32) << 20;

// The bytes a large block of `bytes` takes: the smallest step of the ladder
// 32 MiB, 128 MiB, 512 MiB, ... that holds them (0 when none does). Only the
// pages written to are ever given memory, so the room above costs address
// space, not memory; a block that grows within its step stays where it is,
// so a load of up to a few hundred thousand rows neither copies its blocks
// nor has the system zero pages that a copy would fill and then release.
std::size_t ReservedBytes(std::size_t bytes) {
    std::size_t reserved = kFirstStep;
    while (reserved < bytes) {
        if (reserved > SIZE_MAX / 4) return 0;
        reserved *= 4;
    }
    return reserved;
}

}  // namespace

void* GrowBlock(void* block, std::size_t oldBytes, std::size_t newBytes) {
    if (newBytes < kLargeBlock) return std::realloc(block, newBytes);
    if (newBytes > SIZE_MAX - kLargePage) return nullptr;   // no whole number of large pages holds it
    // A large block was made with its whole step: it may already hold the new size.
    if (block && oldBytes >= kLargeBlock && HeldBytes(block) >= newBytes) return block;
    // The whole step; when that much address space cannot be had, the bytes asked for.
    const std::size_t reserved = ReservedBytes(newBytes);
    void* grown = reserved ? NewLargeBlock(reserved) : nullptr;
    if (!grown) grown = NewLargeBlock((newBytes + kLargePage - 1) & ~(kLargePage - 1));
    if (!grown) return nullptr;
    if (block) {
        std::memcpy(grown, block, oldBytes < newBytes ? oldBytes : newBytes);
        std::free(block);
    }
    return grown;
}

}  // namespace platform
