#pragma once
// For the implementations of the message pump only.

namespace platform {
// Runs the hook set by SetBetweenRowsHook, if any.
void RunBetweenRowsHook();
// This system's part: dispatches every waiting message; false when a WM_QUIT was met (and posted again).
bool DispatchWaitingMessages();
}
