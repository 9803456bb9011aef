#pragma once
// Time stamps and broken-down times. A time stamp counts 100-nanosecond
// intervals since 1 January 1601 UTC (the Windows FILETIME count); 0 means no
// time. Both conversions accept exactly what the Windows calls accept: years
// 1601 to 30827, months 1-12, a day within its month, hours 0-23, minutes and
// seconds 0-59, milliseconds 0-999. Every system uses the Gregorian
// arithmetic of SystemTimeToFileTime and FileTimeToSystemTime, written out
// here (Wine's own conversion takes 29 February of any year).

#include <cstdint>

namespace platform {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;   // 1970-01-01 counted from 1601-01-01

// A broken-down time, field for field the Windows SYSTEMTIME record.
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1-12
    std::uint16_t dayOfWeek = 0;  // 0 = Sunday; ignored when converting to a stamp
    std::uint16_t day = 0;        // 1-31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// True when the fields form a valid date and time by the rules above (the
// day of the week is not examined).
bool IsValidSystemTime(const SystemTime& time);

// Converts `time`, read as UTC, to a stamp. False, with `stamp` unchanged,
// when the fields do not form a valid date and time.
bool SystemTimeToStamp(const SystemTime& time, std::int64_t& stamp);

// Converts a stamp to a broken-down UTC time, day of the week included.
// False, with `time` unchanged, for a negative stamp.
bool StampToSystemTime(std::int64_t stamp, SystemTime& time);

}  // namespace platform
