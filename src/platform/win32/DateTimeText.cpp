#include "platform/DateTimeText.h"

#include <windows.h>

#include <cstring>

#include "Limits.h"
#include "platform/Text.h"
#include "platform/win32/DatePicture.h"
#include "platform/win32/SystemTimeFields.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

constexpr int kPartChars = limits::kDateTimePartChars;

// The system's text of each part, as many characters as it wrote; 0 when it
// cannot (a part longer than kPartChars - 1 included).
int SystemDate(const SystemTime& time, char16_t* out) {
    const SYSTEMTIME st = ToSystemTime(time);
    const int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, W(out), kPartChars);
    return n > 0 ? n - 1 : 0;
}

int SystemTimeOfDay(const SystemTime& time, char16_t* out) {
    const SYSTEMTIME st = ToSystemTime(time);
    const int n = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, W(out), kPartChars);
    return n > 0 ? n - 1 : 0;
}

std::u16string LocaleText(LCTYPE type) {
    wchar_t text[kPartChars];
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, kPartChars);
    return n > 0 ? std::u16string(U(text), std::size_t(n - 1)) : std::u16string();
}

// The user's two pictures, read and checked once per process. A picture is
// used only when it compiles and gives the system's own text for times that
// take every field through one and two digits, midnight, noon and both marks.
struct UserPictures {
    bool read = false;
    bool dateOwn = false;
    bool timeOwn = false;
    DatePicture date;
    DatePicture time;

    void Read() {
        read = true;
        const std::u16string am = LocaleText(LOCALE_S1159);
        const std::u16string pm = LocaleText(LOCALE_S2359);
        dateOwn = date.Compile(DatePicture::Kind::kDate, LocaleText(LOCALE_SSHORTDATE), am, pm);
        timeOwn = time.Compile(DatePicture::Kind::kTime, LocaleText(LOCALE_STIMEFORMAT), am, pm);
        static const SystemTime kSamples[] = {
            {2001, 2, 6, 3, 4, 5, 6, 0},     {1999, 12, 5, 31, 23, 59, 59, 0}, {2010, 10, 0, 10, 12, 0, 0, 0},
            {2009, 1, 4, 1, 0, 0, 9, 0},     {2024, 7, 6, 20, 13, 30, 45, 0},  {1986, 11, 2, 11, 11, 11, 11, 0},
        };
        for (const SystemTime& sample : kSamples) {
            char16_t own[kPartChars];
            char16_t system[kPartChars];
            if (dateOwn) dateOwn = Same(date, sample, own, system, SystemDate(sample, system));
            if (timeOwn) timeOwn = Same(time, sample, own, system, SystemTimeOfDay(sample, system));
        }
    }

    static bool Same(const DatePicture& picture, const SystemTime& sample, char16_t* own, const char16_t* system,
                     int systemLength) {
        const std::int32_t n = picture.Write(sample, own, kPartChars - 1);
        return n == systemLength && systemLength > 0 &&
               std::memcmp(own, system, std::size_t(n) * sizeof(char16_t)) == 0;
    }
};

UserPictures pictures;

// One part through its own picture when that may be used, else the system.
int Part(bool own, const DatePicture& picture, int (*system)(const SystemTime&, char16_t*), const SystemTime& time,
         char16_t* out) {
    if (own) {
        const std::int32_t n = picture.Write(time, out, kPartChars - 1);
        if (n >= 0) return n;
        if (time.year >= 1000 && time.year <= 9999) return 0;   // too long for the part, as the system says
    }
    return system(time, out);
}

}  // namespace

std::int32_t FormatShortDateTime(const SystemTime& time, char16_t* out, std::int32_t outChars) {
    if (!out || outChars <= 0) return 0;
    if (!pictures.read) pictures.Read();
    char16_t text[kDateTimeTextChars];
    int n = Part(pictures.dateOwn, pictures.date, SystemDate, time, text);
    text[n++] = u' ';
    n += Part(pictures.timeOwn, pictures.time, SystemTimeOfDay, time, text + n);
    return std::int32_t(CopyCut(std::u16string_view(text, std::size_t(n)), out, std::size_t(outChars)));
}

}  // namespace platform
