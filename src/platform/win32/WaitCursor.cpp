/*
 * Swaps in the wait cursor and returns the previous cursor for RestoreCursor to put back.
 */
#include "platform/WaitCursor.h"

#include <windows.h>

namespace platform {

void* ShowWaitCursor() { return SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }

void RestoreCursor(void* previous) {
    if (previous) SetCursor(static_cast<HCURSOR>(previous));
}

}  // namespace platform
