#include "platform/LocalTime.h"

#include "platform/Time.h"

namespace platform {

// The operating system's offset from UTC at a second since 1970 (UTC), and
// reading its zone again, in posix/ and win32/.
bool SystemOffsetAt(std::int64_t seconds, long& offset);
void ReadSystemTimeZone();

namespace {

// The zone's offsets over one period of about 388 days, asked of the system
// once per period: every time cell of a load converts a stamp, the system's
// conversion costs hundreds of instructions, and most stamps share a few
// periods. The period is probed every 12 days; where two probes differ, the
// second of the change is found by halving. (Two changes within 12 days of
// each other, of which no zone has had any, would be missed.)
constexpr std::int64_t kPeriodSeconds = std::int64_t(1) << 25;
constexpr int kProbes = 32;
constexpr std::int64_t kProbeStep = kPeriodSeconds / kProbes;

struct PeriodZone {
    bool known = false;
    bool valid = false;      // false: the system could not convert some probe; ask per stamp
    std::int64_t period = 0;
    int changes = 0;
    std::int64_t changeAt[kProbes] = {};   // the first second of each new offset, in order
    long offset[kProbes + 1] = {};         // offset[i]: in force before changeAt[i]
};
PeriodZone periods[64];
bool zoneRead = false;
TimeZoneRule testRule = nullptr;

void Probe(PeriodZone& zone) {
    zone.valid = false;
    zone.changes = 0;
    const std::int64_t start = zone.period * kPeriodSeconds;
    long previous = 0;
    if (!SystemOffsetAt(start, previous)) return;
    zone.offset[0] = previous;
    std::int64_t before = start;
    for (int k = 1; k <= kProbes; ++k) {
        const std::int64_t at = k == kProbes ? start + kPeriodSeconds - 1 : start + k * kProbeStep;
        long now = 0;
        if (!SystemOffsetAt(at, now)) return;
        if (now != previous) {
            // The change lies in (low, high]: halve until high is its first second.
            std::int64_t low = before, high = at;
            while (high - low > 1) {
                const std::int64_t middle = low + (high - low) / 2;
                long there = 0;
                if (!SystemOffsetAt(middle, there)) return;
                (there == previous ? low : high) = middle;
            }
            if (!SystemOffsetAt(high, now)) return;
            zone.changeAt[zone.changes] = high;
            zone.offset[++zone.changes] = now;
            previous = now;
        }
        before = at;
    }
    zone.valid = true;
}

// The offset in force at `seconds` (since 1970, UTC).
bool ZoneOffset(std::int64_t seconds, long& offset) {
    if (!zoneRead) {
        ReadSystemTimeZone();
        zoneRead = true;
    }
    std::int64_t period = seconds / kPeriodSeconds;
    if (seconds % kPeriodSeconds < 0) --period;
    PeriodZone& zone = periods[std::uint64_t(period) % (sizeof periods / sizeof periods[0])];
    if (!zone.known || zone.period != period) {
        zone.known = true;
        zone.period = period;
        Probe(zone);
    }
    if (!zone.valid) return SystemOffsetAt(seconds, offset);
    int i = 0;
    while (i < zone.changes && seconds >= zone.changeAt[i]) ++i;
    offset = zone.offset[i];
    return true;
}

}  // namespace

void SetTimeZoneRuleForTesting(TimeZoneRule rule) { testRule = rule; }

void ReloadTimeZone() {
    for (PeriodZone& zone : periods) zone.known = false;
    ReadSystemTimeZone();
    zoneRead = true;
}

bool UtcToLocalStamp(std::int64_t utc, std::int64_t& local) {
    if (testRule) return testRule(utc, local);
    if (utc < 0) return false;
    const std::int64_t ticks = utc - kUnixEpochTicks;
    std::int64_t seconds = ticks / kTicksPerSecond;
    if (ticks % kTicksPerSecond < 0) --seconds;   // round towards the earlier second
    long offset = 0;
    if (!ZoneOffset(seconds, offset)) return false;
    local = utc + std::int64_t(offset) * kTicksPerSecond;
    return true;
}

}  // namespace platform
