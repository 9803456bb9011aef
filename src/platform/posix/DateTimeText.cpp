/*
 * Formats a SystemTime as short date-and-time text. The C and POSIX locales get the fixed form
 * YYYY-MM-DD HH:MM:SS; any other LC_TIME locale gets its own %x date and %X time, joined by a
 * space. Either result is cut to the caller's buffer.
 */
#include "platform/DateTimeText.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Limits.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"

namespace platform {

namespace {

// "C", "POSIX" and the C locale with a code set ("C.UTF-8") have no date
// format of their own worth showing; they get the ISO form.
bool IsCLocale(const char* name) {
    // A null name is treated as the C locale.
    if (!name) return true;
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0;
}

// Each character may take up to four UTF-8 bytes. strftime returns 0 when its output does not fit,
// which gives an empty part.
std::u16string Part(const char* format, const std::tm& fields) {
    char bytes[limits::kDateTimePartChars * 4];
    std::size_t n = std::strftime(bytes, sizeof bytes, format, &fields);
    std::u16string text = Utf8ToWide(std::string_view(bytes, n));
    if (text.size() > std::size_t(limits::kDateTimePartChars)) text.resize(limits::kDateTimePartChars);
    return text;
}

}  // namespace

std::int32_t FormatShortDateTime(const SystemTime& time, char16_t* out, std::int32_t outChars) {
    if (!out || outChars <= 0) return 0;
    // Passing nullptr only queries the current LC_TIME locale name, without changing it.
    if (IsCLocale(std::setlocale(LC_TIME, nullptr))) {
        // YYYY-MM-DD HH:MM:SS, written digit by digit.
        char16_t text[19];
        // Each field fills a fixed width of `digits` places starting at `at`; the % on each value
        // keeps it within that width.
        auto put = [&text](int at, unsigned value, int digits) { PutDigitsBefore(text + at + digits, value, digits); };
        put(0, time.year % 10000u, 4);
        text[4] = u'-';
        put(5, time.month % 100u, 2);
        text[7] = u'-';
        put(8, time.day % 100u, 2);
        text[10] = u' ';
        put(11, time.hour % 100u, 2);
        text[13] = u':';
        put(14, time.minute % 100u, 2);
        text[16] = u':';
        put(17, time.second % 100u, 2);
        // The 19 characters are cut by CopyCut when outChars is under 20.
        return std::int32_t(CopyCut(std::u16string_view(text, 19), out, std::size_t(outChars)));
    }
    std::tm fields{};
    fields.tm_year = int(time.year) - 1900;
    fields.tm_mon = int(time.month) - 1;
    fields.tm_mday = int(time.day);
    fields.tm_hour = int(time.hour);
    fields.tm_min = int(time.minute);
    fields.tm_sec = int(time.second);
    fields.tm_wday = int(time.dayOfWeek);
    // A value of -1 leaves daylight saving time undetermined; the weekday comes from dayOfWeek for
    // formats that name it.
    fields.tm_isdst = -1;
    return std::int32_t(CopyCut(Part("%x", fields) + u" " + Part("%X", fields), out, std::size_t(outChars)));
}

}  // namespace platform
