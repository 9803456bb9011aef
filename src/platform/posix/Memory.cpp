#include "platform/Memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kLargeBlock = 2 * kLargePage;   // below this the advice buys little
}  // namespace

void* GrowBlock(void* block, std::size_t oldBytes, std::size_t newBytes) {
#ifdef MADV_HUGEPAGE
    if (newBytes >= kLargeBlock) {
        // realloc would copy into the new pages before they could be
        // advised, so the block is moved by hand. The advice covers the whole
        // large pages inside the block; it is a hint, and a system that
        // declines it changes nothing.
        void* grown = std::malloc(newBytes);
        if (!grown) return nullptr;
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(grown);
        const std::uintptr_t start = (at + kLargePage - 1) & ~(kLargePage - 1);
        const std::uintptr_t end = (at + newBytes) & ~(kLargePage - 1);
        if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        if (block) {
            std::memcpy(grown, block, oldBytes < newBytes ? oldBytes : newBytes);
            std::free(block);
        }
        return grown;
    }
#endif
    (void)oldBytes;
    return std::realloc(block, newBytes);
}

}  // namespace platform
