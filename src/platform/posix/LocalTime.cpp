#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

// localtime_r need not read TZ by itself: it is read here, once and again on ReloadTimeZone.
void ReadSystemTimeZone() { tzset(); }

bool SystemOffsetAt(std::int64_t seconds, long& offset) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    if (static_cast<std::int64_t>(t) != seconds) return false;
    std::tm fields;
    if (!localtime_r(&t, &fields)) return false;
    offset = fields.tm_gmtoff;
    return true;
}

}  // namespace platform
