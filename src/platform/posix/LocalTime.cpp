#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

namespace {
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;   // 1970-01-01 counted from 1601-01-01
}  // namespace

bool SystemUtcToLocalStamp(std::int64_t utc, std::int64_t& local) {
    if (utc < 0) return false;
    std::int64_t ticks = utc - kUnixEpochTicks;
    std::int64_t seconds = ticks / kTicksPerSecond;
    if (ticks % kTicksPerSecond < 0) --seconds;   // round towards the earlier second
    std::time_t t = static_cast<std::time_t>(seconds);
    if (static_cast<std::int64_t>(t) != seconds) return false;
    // localtime_r need not read TZ by itself: read it once. A later change
    // of TZ takes effect with the next tzset() (the date text of every row
    // comes here, and tzset reads the environment each time).
    static const bool zoneRead = (tzset(), true);
    (void)zoneRead;
    std::tm fields;
    if (!localtime_r(&t, &fields)) return false;
    local = utc + std::int64_t(fields.tm_gmtoff) * kTicksPerSecond;
    return true;
}

}  // namespace platform
