#pragma once
// Named ids of the program's strings, for GetString (i18n/GetString.h). The
// ids with a built-in text come from the string table itself
// (resources/StringTable.inc), so a name and its text cannot drift apart.

#include <cstdint>

#define DM_STRING(name, id, text) constexpr std::int32_t name = id;
#include "resources/StringTable.inc"
#undef DM_STRING

// Descriptions of the two filter entries of the cache database picker. The
// string table has no text for them: only a language file supplies one.
constexpr std::int32_t kStrCacheDbFilter = 601;
constexpr std::int32_t kStrAllFilesFilter = 602;
