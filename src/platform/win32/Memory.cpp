#include "platform/Memory.h"

#include <malloc.h>

#include <cstdlib>

namespace platform {

// Large pages need a privilege ordinary users lack: the plain heap it is. A
// heap block this large is committed address space; its pages are given
// memory when first written, as on other systems.
void* NewLargeBlock(std::size_t bytes) { return std::malloc(bytes); }

std::size_t HeldBytes(void* block) { return _msize(block); }

}  // namespace platform
