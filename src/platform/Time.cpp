#include "platform/Time.h"

// The Gregorian arithmetic of SystemTimeToFileTime and FileTimeToSystemTime,
// the same on every system: a report converts several times per row.

namespace platform {

namespace {
// A leap year is divisible by 4 and not by 100, unless it is also divisible by 400.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// Equals kUnixEpochTicks / kTicksPerDay: 116444736000000000 / 864000000000 = 134774.
constexpr std::int64_t kDaysFrom1601To1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so that 29 February is the last day of its year. Checked:
    // 1970-01-01 becomes year 1969, day-of-year 306, doe 135080, and 4 * 146097 + 135080 - 719468
    // = 0.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = unsigned(y - era * 400);
    unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = unsigned(z - era * 146097);
    // Removes the leap days contained in doe before dividing by 365, giving the year within the
    // 400-year era.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = std::int64_t(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

}  // namespace

bool IsValidSystemTime(const SystemTime& t) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays; the day's upper limit follows from the month
    // and leap year.
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    int daysInMonth = (t.month == 2 && IsLeapYear(t.year)) ? 29 : kDays[t.month - 1];
    return t.day <= daysInMonth && t.hour <= 23 && t.minute <= 59 && t.second <= 59 && t.milliseconds <= 999;
}

bool SystemTimeToStamp(const SystemTime& t, std::int64_t& stamp) {
    if (!IsValidSystemTime(t)) return false;
    // Days since 1601 are found by shifting the 1970-based count by kDaysFrom1601To1970.
    std::int64_t days = DaysFromCivil(t.year, t.month, t.day) + kDaysFrom1601To1970;
    std::int64_t seconds = ((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
    // One millisecond is 10000 ticks of 100 nanoseconds.
    stamp = seconds * kTicksPerSecond + std::int64_t(t.milliseconds) * 10000;
    return true;
}

bool StampToSystemTime(std::int64_t stamp, SystemTime& time) {
    // Refusing negative stamps keeps days and the tick remainder non-negative for the divisions
    // below.
    if (stamp < 0) return false;
    std::int64_t days = stamp / kTicksPerDay;
    std::int64_t ticks = stamp % kTicksPerDay;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days - kDaysFrom1601To1970, y, m, d);
    SystemTime t;
    t.year = std::uint16_t(y);
    t.month = std::uint16_t(m);
    t.day = std::uint16_t(d);
    // Day 0 is a Monday, so (0 + 1) % 7 = 1 matches the 0 = Sunday numbering.
    t.dayOfWeek = std::uint16_t((days + 1) % 7);   // 1 January 1601 was a Monday
    std::int64_t seconds = ticks / kTicksPerSecond;
    t.hour = std::uint16_t(seconds / 3600);
    t.minute = std::uint16_t(seconds / 60 % 60);
    t.second = std::uint16_t(seconds % 60);
    // Ticks below a whole millisecond are dropped.
    t.milliseconds = std::uint16_t(ticks % kTicksPerSecond / 10000);
    time = t;
    return true;
}

}  // namespace platform
