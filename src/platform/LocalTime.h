#pragma once
// Local time of a UTC time stamp (100-ns intervals since 1601, UTC), with the
// offset from UTC that the user's time zone has AT THE STAMP'S OWN INSTANT:
// a summer stamp shows in summer time even when it is winter now.
//   Windows: SystemTimeToTzSpecificLocalTime with the zone's rules of the
//            stamp's year.
//   POSIX:   localtime_r, honouring TZ.
// On both, the zone's offsets and the seconds of its changes over about a
// year are asked of the system once and remembered.

#include <cstdint>

namespace platform {

// False, with `local` unchanged, when the stamp lies outside what the
// platform can convert.
bool UtcToLocalStamp(std::int64_t utc, std::int64_t& local);

// Reads the user's time zone again (after TZ or the system's zone changed):
// what was remembered of the old zone is forgotten.
void ReloadTimeZone();

// Test seam: a replacement time-zone rule (the same contract); null restores the system's.
using TimeZoneRule = bool (*)(std::int64_t utc, std::int64_t& local);
void SetTimeZoneRuleForTesting(TimeZoneRule rule);

}  // namespace platform
