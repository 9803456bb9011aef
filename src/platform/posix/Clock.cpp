#include "platform/Clock.h"

#include <ctime>

#include "platform/Time.h"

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

std::int64_t UtcNowStamp() {
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
    return kUnixEpochTicks + std::int64_t(now.tv_sec) * kTicksPerSecond + std::int64_t(now.tv_nsec) / 100;
}

}  // namespace platform
