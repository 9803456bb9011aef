#pragma once
// A date and time as the user reads it: the user locale's short date, one
// space, and the user locale's time in its default format.
//   Windows: the user locale's short-date and time pictures (GetDateFormatW
//            with DATE_SHORTDATE, GetTimeFormatW with no flags), each part at
//            most 127 characters; a part longer than that is left empty.
//   POSIX:   when LC_TIME is the C or POSIX locale "YYYY-MM-DD HH:MM:SS",
//            otherwise the locale's "%x %X".

#include <cstdint>
#include <string>

#include "Limits.h"
#include "platform/Time.h"

namespace platform {

// Room for the whole text of FormatShortDateTime (two parts and the space),
// terminator included.
constexpr std::int32_t kDateTimeTextChars = 2 * limits::kDateTimePartChars + 2;

// Writes the text of `time` (already in the zone it is to be shown in) to
// `out`, cut to `outChars` - 1 characters and terminated; returns its length.
// A part the system cannot format is left empty. Nothing for `outChars` <= 0.
// It allocates nothing in the usual case: it runs for every time cell.
std::int32_t FormatShortDateTime(const SystemTime& time, char16_t* out, std::int32_t outChars);

// The same text as a string.
inline std::u16string FormatShortDateTime(const SystemTime& time) {
    char16_t text[kDateTimeTextChars];
    return std::u16string(text, std::size_t(FormatShortDateTime(time, text, kDateTimeTextChars)));
}

}  // namespace platform
