#include "platform/LocalTime.h"

#include <windows.h>

#include "platform/Time.h"
#include "platform/win32/SystemTimeFields.h"

namespace platform {

namespace {

// The user's time zone rules of one year, asked of the system once per year.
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

void ReadSystemTimeZone() {
    for (YearRules& slot : yearRules) slot.valid = false;
}

// The bias of the second's own date (standard or daylight time, by the rules
// of its year), unlike FileTimeToLocalFileTime, which applies today's.
bool SystemOffsetAt(std::int64_t seconds, long& offset) {
    const std::int64_t utc = seconds * kTicksPerSecond + kUnixEpochTicks;
    SystemTime fields;
    if (utc < 0 || !StampToSystemTime(utc, fields)) return false;
    const SYSTEMTIME utcFields = ToSystemTime(fields);
    SYSTEMTIME localFields;
    if (!SystemTimeToTzSpecificLocalTime(RulesOfYear(utcFields.wYear), &utcFields, &localFields)) return false;
    std::int64_t localStamp = 0;
    if (!SystemTimeToStamp(FromSystemTime(localFields), localStamp)) return false;
    offset = long((localStamp - utc) / kTicksPerSecond);
    return true;
}

}  // namespace platform
