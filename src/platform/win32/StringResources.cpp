#include "platform/StringResources.h"

#include <windows.h>

#include "platform/win32/WideCast.h"

namespace platform {

std::size_t LoadBuiltInString(std::int32_t id, char16_t* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    buffer[0] = 0;
    // Ids above 65535 would name a string block that is no resource number.
    if (id < 0 || id > 0xFFFF) return 0;
    int size = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : int(capacity);
    int n = LoadStringW(GetModuleHandleW(nullptr), UINT(id), W(buffer), size);
    if (n <= 0) {
        buffer[0] = 0;
        return 0;
    }
    return std::size_t(n);
}

}  // namespace platform
