#include "platform/Memory.h"

#include <cstdlib>

namespace platform {

// Large pages need a privilege ordinary users lack: the plain heap it is.
void* GrowBlock(void* block, std::size_t, std::size_t newBytes) { return std::realloc(block, newBytes); }

}  // namespace platform
