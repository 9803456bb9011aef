#pragma once
// A clock for pacing work (how long since the window last looked at its
// messages, since a progress line was last drawn): milliseconds that only
// ever grow, from an arbitrary start. Reading it costs no system call on
// either system (Linux's vDSO coarse clock, Windows' tick count).

#include <cstdint>

namespace platform {

std::uint64_t MonotonicMilliseconds();

// The time now as a stamp (platform/Time.h: 100-nanosecond intervals since
// 1 January 1601 UTC), from the system's wall clock: for records of when
// something was done, never for pacing.
std::int64_t UtcNowStamp();

}  // namespace platform
