#include "platform/LocalTime.h"

#include <windows.h>

namespace platform {

namespace {

// The user's time zone rules of one year, asked of the system once per year:
// every time cell of a load converts a stamp, and most stamps share a few years.
struct YearRules {
    bool valid = false;
    bool found = false;
    WORD year = 0;
    TIME_ZONE_INFORMATION rules{};
};
YearRules yearRules[64];

const TIME_ZONE_INFORMATION* RulesOfYear(WORD year) {
    YearRules& slot = yearRules[year % 64];
    if (!slot.valid || slot.year != year) {
        slot.valid = true;
        slot.year = year;
        slot.found = GetTimeZoneInformationForYear(year, nullptr, &slot.rules) != FALSE;
    }
    return slot.found ? &slot.rules : nullptr;
}

}  // namespace

void ForgetSystemTimeZone() {
    for (YearRules& slot : yearRules) slot.valid = false;
}

bool SystemUtcToLocalStamp(std::int64_t utc, std::int64_t& local) {
    if (utc < 0) return false;
    FILETIME ft{DWORD(std::uint64_t(utc) & 0xFFFFFFFFu), DWORD(std::uint64_t(utc) >> 32)};
    SYSTEMTIME utcFields, localFields;
    if (!FileTimeToSystemTime(&ft, &utcFields)) return false;
    // Applies the bias of the stamp's own date (standard or daylight time, by
    // the rules of its year), unlike FileTimeToLocalFileTime, which applies today's.
    if (!SystemTimeToTzSpecificLocalTime(RulesOfYear(utcFields.wYear), &utcFields, &localFields)) return false;
    FILETIME localFt;
    if (!SystemTimeToFileTime(&localFields, &localFt)) return false;
    std::int64_t localMs = std::int64_t((std::uint64_t(localFt.dwHighDateTime) << 32) | localFt.dwLowDateTime);
    local = localMs + utc % 10000;   // SYSTEMTIME keeps milliseconds; restore the finer part
    return true;
}

}  // namespace platform
