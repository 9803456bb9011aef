#include "platform/Memory.h"

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#elif defined(__APPLE__)
#include <malloc/malloc.h>
#endif

#include <cstdlib>

namespace platform {

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
}

std::size_t HeldBytes(void* block) {
#if defined(__GLIBC__)
    return malloc_usable_size(block);
#elif defined(__APPLE__)
    return malloc_size(block);
#else
    (void)block;
    return 0;
#endif
}

// Aligned to large pages and offered them before anything is written to it.
void* NewLargeBlock(std::size_t bytes) {
    void* block = nullptr;
    if (posix_memalign(&block, kLargePage, bytes) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE);   // a hint: a system that declines it changes nothing
#endif
    return block;
}

}  // namespace platform
