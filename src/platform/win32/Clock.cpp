#include "platform/Clock.h"

#include <windows.h>

namespace platform {

std::uint64_t MonotonicMilliseconds() { return GetTickCount64(); }

}  // namespace platform
