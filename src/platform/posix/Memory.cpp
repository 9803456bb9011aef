#include "platform/Memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kLargeBlock = std::size_t(1) << 20;   // from here on, whole large pages
}  // namespace

void* GrowBlock(void* block, std::size_t oldBytes, std::size_t newBytes) {
#ifdef MADV_HUGEPAGE
    if (newBytes >= kLargeBlock && newBytes <= SIZE_MAX - kLargePage) {
        // A block aligned to and rounded up to whole large pages, advised
        // before anything is written to it (realloc would copy into small
        // pages first), so the block is moved by hand. The advice is a hint:
        // a system that declines it changes nothing.
        const std::size_t bytes = (newBytes + kLargePage - 1) & ~(kLargePage - 1);
        void* grown = nullptr;
        if (posix_memalign(&grown, kLargePage, bytes) != 0 || !grown) return nullptr;
        madvise(grown, bytes, MADV_HUGEPAGE);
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
