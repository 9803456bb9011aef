#pragma once
// The wait cursor shown while a report is written: IDC_WAIT on Windows,
// nothing on POSIX.

namespace platform {

// Shows the wait cursor; returns the cursor it replaces (null when none).
void* ShowWaitCursor();
// Puts back a cursor that ShowWaitCursor returned.
void RestoreCursor(void* previous);

}  // namespace platform
