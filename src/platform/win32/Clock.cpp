/*
 * Gives a monotonic millisecond count and the current UTC time as a 64-bit FILETIME stamp.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace platform {

std::uint64_t MonotonicMilliseconds() { return GetTickCount64(); }

std::int64_t UtcNowStamp() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return std::int64_t((std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

}  // namespace platform
