/*
 * Answers every icon lookup with index 0, whatever the path.
 */
#include "platform/FileIcons.h"

namespace platform {

std::int32_t SmallIconIndex(std::u16string_view) { return 0; }

}  // namespace platform
