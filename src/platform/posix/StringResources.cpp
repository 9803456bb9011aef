/*
 * Looks up built-in strings by id in a table expanded from StringTable.inc through the DM_STRING
 * macro, copying the match into the caller's buffer, cut to fit.
 */
#include "platform/StringResources.h"

#include <string_view>

#include "platform/Text.h"

namespace platform {

namespace {

struct BuiltInString {
    std::int32_t id;
    const char16_t* text;
};

#define DM_STRING(name, id, text) {id, u"" text},
const BuiltInString kStringTable[] = {
#include "resources/StringTable.inc"
};
#undef DM_STRING

}  // namespace

std::size_t LoadBuiltInString(std::int32_t id, char16_t* buffer, std::size_t capacity) {
    // An unknown id leaves an empty string and returns 0.
    if (!buffer || capacity == 0) return 0;
    buffer[0] = 0;
    for (const auto& entry : kStringTable) {
        if (entry.id != id) continue;
        return CopyCut(entry.text, buffer, capacity);
    }
    return 0;
}

}  // namespace platform
