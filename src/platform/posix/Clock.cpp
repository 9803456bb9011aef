#include "platform/Clock.h"

#include <ctime>

namespace platform {

std::uint64_t MonotonicMilliseconds() {
    struct timespec now;
#if defined(CLOCK_MONOTONIC_COARSE)
    // Millisecond steps are enough here, and the coarse clock is read without entering the kernel.
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
#endif
        clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
}

}  // namespace platform
