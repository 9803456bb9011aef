#pragma once
// For the implementations of PumpWaitingMessages only: runs the hook set by
// SetBetweenRowsHook, if any.

namespace platform {
void RunBetweenRowsHook();
}
