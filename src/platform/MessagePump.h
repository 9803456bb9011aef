#pragma once
// Keeping the user interface responsive during a long loop on the one thread.
// The cache scan calls PumpWhenDue between rows.

namespace platform {

// First calls the between-rows hook, when one is set. Then, on Windows,
// removes, translates and dispatches every message waiting for this thread
// until none is left. A WM_QUIT met there is posted again (so the message
// loop still ends) and pumping stops: the result is then false, telling the
// caller to end its loop. Elsewhere there are no messages; the result is true.
bool PumpWaitingMessages();

// As PumpWaitingMessages, but the waiting messages are looked at only when
// kPumpIntervalMs have passed since this last looked (the first call looks):
// a person cannot tell the difference, and a long loop does not pay a
// trip to the window system for every step. The hook runs on every call.
bool PumpWhenDue();

// Test seam: the interval PumpWhenDue waits; a negative value puts the
// program's own back.
void SetPumpIntervalForTest(int milliseconds);

// The between-rows hook (a test seam on every build): called with `context`
// at the start of every PumpWaitingMessages. A null hook removes it.
using BetweenRowsHook = void (*)(void* context);
void SetBetweenRowsHook(BetweenRowsHook hook, void* context);

}  // namespace platform
