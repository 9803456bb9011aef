/*
 * Paths need no conversion here: each comes back unchanged.
 */
#include "platform/PathForm.h"

namespace platform {

std::u16string SystemPathForm(std::u16string_view path) { return std::u16string(path); }

}  // namespace platform
