#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/DateTimeText.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "support/TimeFields.h"

namespace {

platform::SystemTime Fields(int year, int month, int day, int hour, int minute, int second) {
    return testsupport::TimeFields(year, month, day, hour, minute, second);
}

std::int64_t Stamp(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t stamp = 0;
    EXPECT_TRUE(platform::SystemTimeToStamp(Fields(year, month, day, hour, minute, second), stamp));
    return stamp;
}

std::string FormatIn(const char* locale, const platform::SystemTime& t) {
    std::string saved = std::setlocale(LC_TIME, nullptr);
    if (!std::setlocale(LC_TIME, locale)) return std::string("missing locale ") + locale;
    std::string text = platform::WideToUtf8(platform::FormatShortDateTime(t));
    std::setlocale(LC_TIME, saved.c_str());
    return text;
}

}  // namespace

TEST(FormatShortDateTimePosix, IsoInTheCLocaleOtherwiseTheLocalesForm) {
    platform::SystemTime t = Fields(1994, 11, 6, 8, 49, 37);
    EXPECT_EQ(FormatIn("C", t), "1994-11-06 08:49:37");
    EXPECT_EQ(FormatIn("POSIX", t), "1994-11-06 08:49:37");
    EXPECT_EQ(FormatIn("C.UTF-8", t), "1994-11-06 08:49:37");
    EXPECT_EQ(FormatIn("de_DE.UTF-8", t), "06.11.1994 08:49:37");
    EXPECT_EQ(FormatIn("en_US.UTF-8", t), "11/06/1994 08:49:37 AM");
}

// Switches TZ for one test, as a program whose zone changed does: the
// environment, then ReloadTimeZone.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) saved_ = old;
        setenv("TZ", zone, 1);
        platform::ReloadTimeZone();
    }
    ~ZoneScope() {
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        platform::ReloadTimeZone();
    }

private:
    bool had_;
    std::string saved_;
};

TEST(UtcToLocalStampPosix, UsesTheOffsetInForceAtTheStampsOwnDate) {
    struct Case { const char* zone; std::int64_t utc; std::int64_t local; } cases[] = {
        {"Europe/Berlin", Stamp(2023, 7, 15, 12, 0, 0), Stamp(2023, 7, 15, 14, 0, 0)},   // summer time
        {"Europe/Berlin", Stamp(2023, 1, 15, 12, 0, 0), Stamp(2023, 1, 15, 13, 0, 0)},
        {"Europe/Berlin", Stamp(2023, 3, 26, 0, 59, 59), Stamp(2023, 3, 26, 1, 59, 59)}, // just before the change
        {"Europe/Berlin", Stamp(2023, 3, 26, 1, 0, 0), Stamp(2023, 3, 26, 3, 0, 0)},     // just after it
        {"America/New_York", Stamp(1994, 11, 6, 8, 49, 37), Stamp(1994, 11, 6, 3, 49, 37)},
        {"America/New_York", Stamp(1994, 7, 6, 8, 49, 37), Stamp(1994, 7, 6, 4, 49, 37)},
        {"UTC", Stamp(2023, 7, 15, 12, 0, 0), Stamp(2023, 7, 15, 12, 0, 0)},
    };
    for (const auto& c : cases) {
        ZoneScope zone(c.zone);
        std::int64_t local = 0;
        ASSERT_TRUE(platform::UtcToLocalStamp(c.utc, local)) << c.zone;
        EXPECT_EQ(local, c.local) << c.zone << " " << c.utc;
    }
    ZoneScope zone("Europe/Berlin");
    std::int64_t local = 0;
    ASSERT_TRUE(platform::UtcToLocalStamp(Stamp(2023, 7, 15, 12, 0, 0) + 1234567, local));
    EXPECT_EQ(local, Stamp(2023, 7, 15, 14, 0, 0) + 1234567);   // sub-second parts kept
}

// The offset of a day is remembered; every stamp must still get the offset
// in force at its own second, also on the days the offset changes, in zones
// whose changes fall at half and quarter hours, and after the zone changed.
TEST(UtcToLocalStampPosix, RememberedDaysGiveTheSameTimesAsAskingForEveryStamp) {
    constexpr std::int64_t kTicks = 10000000, kEpoch = 116444736000000000;
    auto offsetAt = [](std::int64_t t) {
        std::tm fields;
        const std::time_t tt = static_cast<std::time_t>(t);
        return localtime_r(&tt, &fields) ? long(fields.tm_gmtoff) : -99999L;
    };
    auto expectSame = [&](const char* name, std::int64_t t) {
        std::int64_t local = 0;
        ASSERT_TRUE(platform::UtcToLocalStamp(kEpoch + t * kTicks + 5, local)) << name << " " << t;
        ASSERT_EQ(local, kEpoch + (t + offsetAt(t)) * kTicks + 5) << name << " at " << t;
    };
    for (const char* name : {"Europe/Berlin", "Australia/Lord_Howe", "America/St_Johns", "Asia/Kathmandu",
                             "Pacific/Apia", "UTC"}) {
        ZoneScope zone(name);
        int changes = 0;
        // Two years from 2011 (when Apia skipped a day) in steps of 7 minutes 13
        // seconds; at every change of offset, the seconds around it.
        const std::int64_t start = 1293840000;
        long previous = offsetAt(start);
        for (std::int64_t s = start; s < start + 2 * 366 * 86400; s += 433) {
            expectSame(name, s);
            const long now = offsetAt(s);
            if (now == previous) continue;
            std::int64_t before = s - 433, after = s;   // the change lies in (before, after]
            while (after - before > 1) {
                const std::int64_t middle = before + (after - before) / 2;
                (offsetAt(middle) == now ? after : before) = middle;
            }
            for (std::int64_t t = after - 2; t <= after + 1; ++t) expectSame(name, t);
            previous = now;
            ++changes;
        }
        if (std::string(name) != "UTC" && std::string(name) != "Asia/Kathmandu") EXPECT_GE(changes, 3) << name;
    }
    // Back in a zone the memory has seen, after others: its own offsets again.
    ZoneScope berlin("Europe/Berlin");
    std::int64_t local = 0;
    ASSERT_TRUE(platform::UtcToLocalStamp(Stamp(2023, 7, 15, 12, 0, 0), local));
    EXPECT_EQ(local, Stamp(2023, 7, 15, 14, 0, 0));
}
