#pragma once
// Local time of a UTC time stamp (100-ns intervals since 1601, UTC), with the
// offset from UTC that the user's time zone has AT THE STAMP'S OWN INSTANT:
// a summer stamp shows in summer time even when it is winter now.
//   Windows: SystemTimeToTzSpecificLocalTime with the current time zone.
//   POSIX:   localtime_r, honouring TZ.

#include <cstdint>

namespace platform {

// False, with `local` unchanged, when the stamp lies outside what the
// platform can convert.
bool UtcToLocalStamp(std::int64_t utc, std::int64_t& local);

// Test seam: a replacement time-zone rule (the same contract); null restores the system's.
using TimeZoneRule = bool (*)(std::int64_t utc, std::int64_t& local);
void SetTimeZoneRuleForTesting(TimeZoneRule rule);

}  // namespace platform
