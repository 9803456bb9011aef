#include "platform/DateTimeText.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Text.h"

namespace platform {

namespace {

constexpr std::size_t kPartChars = 128;

// "C", "POSIX" and the C locale with a code set ("C.UTF-8") have no date
// format of their own worth showing; they get the ISO form.
bool IsCLocale(const char* name) {
    if (!name) return true;
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0;
}

std::u16string Part(const char* format, const std::tm& fields) {
    char bytes[kPartChars * 4];
    std::size_t n = std::strftime(bytes, sizeof bytes, format, &fields);
    std::u16string text = Utf8ToWide(std::string_view(bytes, n));
    if (text.size() > kPartChars) text.resize(kPartChars);
    return text;
}

}  // namespace

std::u16string FormatShortDateTime(const SystemTime& time) {
    if (IsCLocale(std::setlocale(LC_TIME, nullptr))) {
        char text[64];
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(time.year), unsigned(time.month),
                      unsigned(time.day), unsigned(time.hour), unsigned(time.minute), unsigned(time.second));
        return Utf8ToWide(text);
    }
    std::tm fields{};
    fields.tm_year = int(time.year) - 1900;
    fields.tm_mon = int(time.month) - 1;
    fields.tm_mday = int(time.day);
    fields.tm_hour = int(time.hour);
    fields.tm_min = int(time.minute);
    fields.tm_sec = int(time.second);
    fields.tm_wday = int(time.dayOfWeek);
    fields.tm_isdst = -1;
    return Part("%x", fields) + u" " + Part("%X", fields);
}

}  // namespace platform
