// The compiled date and time pictures give the system's own text for the
// same picture, and refuse what they do not cover.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/DateTimeText.h"
#include "platform/Time.h"
#include "platform/win32/DatePicture.h"
#include "platform/win32/WideCast.h"
#include "support/TimeFields.h"

namespace {

using platform::DatePicture;

// GetLocaleInfoW counts the terminating null, so n - 1 characters are kept; a failed call returns
// 0 and gives an empty text.
std::u16string LocaleText(LCTYPE type) {
    wchar_t text[128];
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 128);
    return n > 0 ? std::u16string(U(text), std::size_t(n - 1)) : std::u16string();
}

std::u16string SystemText(DatePicture::Kind kind, const std::u16string& picture, const platform::SystemTime& t) {
    SYSTEMTIME st{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, 0};
    wchar_t text[128];
    const int n = kind == DatePicture::Kind::kDate
                      ? GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, W(picture.c_str()), text, 128)
                      : GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, W(picture.c_str()), text, 128);
    // A failed call gives a marker text, so the comparison reports it instead of matching an empty
    // result.
    return n > 0 ? std::u16string(U(text), std::size_t(n - 1)) : u"<failed>";
}

std::u16string OwnText(const DatePicture& picture, const platform::SystemTime& t) {
    char16_t text[128];
    // Write is given one unit less than the buffer holds. A negative result, as for a text that
    // does not fit, becomes a marker text.
    const std::int32_t n = picture.Write(t, text, 127);
    return n >= 0 ? std::u16string(text, std::size_t(n)) : u"<too long>";
}

// Times that take every field through one and two digits, both marks,
// midnight and noon, over years either side of 2000.
std::vector<platform::SystemTime> SweepTimes() {
    std::vector<platform::SystemTime> times;
    for (int i = 0; i < 97; ++i) {
        // 7 and 45 share no factor, so the 97 values of i run through each year from 1986 to 2030
        // at least twice; i = 1 gives 1993. Days stop at 28 so each date exists in every month.
        // The hour, minute and second steps of 13, 17 and 23 reach both one-digit and two-digit
        // values.
        const int year = 1986 + (i * 7) % 45;
        times.push_back(testsupport::TimeFields(year, 1 + i % 12, 1 + (i * 5) % 28, (i * 13) % 24, (i * 17) % 60,
                                                (i * 23) % 60));
    }
    // Midnight on 2000-01-01, then 12:09:09 on 2009-09-09: noon, with month, day, minute and
    // second each one digit.
    times.push_back(testsupport::TimeFields(2000, 1, 1, 0, 0, 0));
    times.push_back(testsupport::TimeFields(2009, 9, 9, 12, 9, 9));
    return times;
}

}  // namespace

TEST(DatePicture, WritesWhatTheSystemWritesForTheSamePicture) {
    // The user's own AM and PM strings, so the t and tt pictures write what the system writes for
    // them.
    const std::u16string am = LocaleText(LOCALE_S1159), pm = LocaleText(LOCALE_S2359);
    struct Case {
        DatePicture::Kind kind;
        std::u16string picture;
    } cases[] = {
        {DatePicture::Kind::kDate, u"M/d/yyyy"},
        {DatePicture::Kind::kDate, u"dd.MM.yyyy"},
        {DatePicture::Kind::kDate, u"yyyy-MM-dd"},
        {DatePicture::Kind::kDate, u"d/M/yy"},
        {DatePicture::Kind::kDate, u"yyyy'\u5E74'M'\u6708'd'\u65E5'"},
        {DatePicture::Kind::kDate, u"dd 'de' MM 'de' yyyy"},
        {DatePicture::Kind::kDate, u"d''M''yy"},
        {DatePicture::Kind::kDate, u"'it''s' d"},
        {DatePicture::Kind::kTime, u"h:mm:ss tt"},
        {DatePicture::Kind::kTime, u"HH:mm:ss"},
        {DatePicture::Kind::kTime, u"H:m:s"},
        {DatePicture::Kind::kTime, u"tt hh:mm:ss"},
        {DatePicture::Kind::kTime, u"t h:mm"},
        {DatePicture::Kind::kTime, u"HH'h'mm"},
        {DatePicture::Kind::kTime, u"h.mm.ss 't'"},
    };
    const std::vector<platform::SystemTime> times = SweepTimes();
    // Each picture is compiled once and then written for every sweep time. The first mismatch
    // stops the test and names the picture and the time.
    for (const Case& c : cases) {
        DatePicture picture;
        ASSERT_TRUE(picture.Compile(c.kind, c.picture, am, pm)) << std::string(c.picture.begin(), c.picture.end());
        for (const platform::SystemTime& t : times) {
            const std::u16string expected = SystemText(c.kind, c.picture, t);
            const std::u16string own = OwnText(picture, t);
            ASSERT_EQ(own, expected) << std::string(c.picture.begin(), c.picture.end()) << " at " << t.year << "-"
                                     << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second;
        }
    }
}

TEST(DatePicture, RefusesNamesErasAndOtherLettersAndTooLongTexts) {
    struct Case {
        DatePicture::Kind kind;
        const char16_t* picture;
    } refused[] = {
        {DatePicture::Kind::kDate, u"dddd, MMMM d, yyyy"}, {DatePicture::Kind::kDate, u"MMM d"},
        {DatePicture::Kind::kDate, u"gg yyyy"},            {DatePicture::Kind::kDate, u"d/M/y"},
        {DatePicture::Kind::kDate, u"yyy"},                {DatePicture::Kind::kDate, u"dd.MM.yyyy h"},
        {DatePicture::Kind::kTime, u"hhh:mm"},             {DatePicture::Kind::kTime, u"HH:mm:ss z"},
        {DatePicture::Kind::kTime, u"d HH:mm"},            {DatePicture::Kind::kTime, u"ttt"},
    };
    // Month and day names, eras, a one-letter or three-letter year, time letters in a date
    // picture, date letters in a time picture, and hhh, ttt or z must each make Compile fail.
    for (const Case& c : refused) {
        DatePicture picture;
        EXPECT_FALSE(picture.Compile(c.kind, c.picture, u"AM", u"PM")) << std::u16string(c.picture).size();
    }
    DatePicture picture;
    // Empty AM and PM strings are accepted for a date picture. The text is the 10 quoted digits, a
    // space and 2001, which makes 15 units.
    ASSERT_TRUE(picture.Compile(DatePicture::Kind::kDate, u"'0123456789' yyyy", u"", u""));
    char16_t text[16];
    // With room for exactly 15 units Write returns 15; with 14 it returns -1 instead of a cut
    // text.
    EXPECT_EQ(picture.Write(testsupport::TimeFields(2001, 2, 3, 4, 5, 6), text, 15), 15);
    EXPECT_EQ(picture.Write(testsupport::TimeFields(2001, 2, 3, 4, 5, 6), text, 14), -1);
}

// The user's own formats, through the pictures where they are used and the
// system where not: the same text as the system's two calls.
TEST(FormatShortDateTimeWin32, MatchesTheSystemsDateAndTimeForTheUsersLocale) {
    for (const platform::SystemTime& t : SweepTimes()) {
        SYSTEMTIME st{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, 0};
        wchar_t date[128] = L"", clock[128] = L"";
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128);
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, 128);
        // The expected text is the short date, one space, and the time in the default time format.
        const std::u16string expected = std::u16string(U(date)) + u" " + std::u16string(U(clock));
        EXPECT_EQ(platform::FormatShortDateTime(t), expected);
        char16_t cut[6];
        // The counted form cuts instead of refusing. With 6 units it writes the first 5 and a
        // terminating null, which std::u16string(cut) relies on, and returns 5.
        EXPECT_EQ(platform::FormatShortDateTime(t, cut, 6), 5);
        EXPECT_EQ(std::u16string(cut), expected.substr(0, 5));
    }
}
