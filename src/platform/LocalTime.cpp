#include "platform/LocalTime.h"

namespace platform {

// The operating system's rule, and forgetting what it remembered of the zone, in posix/ and win32/.
bool SystemUtcToLocalStamp(std::int64_t utc, std::int64_t& local);
void ForgetSystemTimeZone();

namespace {
TimeZoneRule testRule = nullptr;
}

void SetTimeZoneRuleForTesting(TimeZoneRule rule) { testRule = rule; }

void ReloadTimeZone() { ForgetSystemTimeZone(); }

bool UtcToLocalStamp(std::int64_t utc, std::int64_t& local) {
    return testRule ? testRule(utc, local) : SystemUtcToLocalStamp(utc, local);
}

}  // namespace platform
