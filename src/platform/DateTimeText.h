#pragma once
// A date and time as the user reads it: the user locale's short date, one
// space, and the user locale's time in its default format.
//   Windows: GetDateFormatW (DATE_SHORTDATE) and GetTimeFormatW (default),
//            LOCALE_USER_DEFAULT, each part at most 128 characters.
//   POSIX:   when LC_TIME is the C or POSIX locale "YYYY-MM-DD HH:MM:SS",
//            otherwise the locale's "%x %X".

#include <string>

#include "platform/Time.h"

namespace platform {

// The text of `time` (already in the zone it is to be shown in). A part the
// system cannot format is left empty.
std::u16string FormatShortDateTime(const SystemTime& time);

}  // namespace platform
