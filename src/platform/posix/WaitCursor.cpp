#include "platform/WaitCursor.h"

// A terminal program has no cursor to change.
namespace platform {
void* ShowWaitCursor() { return nullptr; }
void RestoreCursor(void*) {}
}  // namespace platform
