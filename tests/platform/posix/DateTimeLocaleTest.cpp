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

// Switches TZ for one test.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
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
