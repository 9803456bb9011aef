#pragma once
// Keeping the user interface responsive during a long loop on the one thread.
// The cache scan calls PumpWaitingMessages between rows.

namespace platform {

// First calls the between-rows hook, when one is set. Then, on Windows,
// removes, translates and dispatches every message waiting for this thread
// until none is left. A WM_QUIT met there is posted again (so the message
// loop still ends) and pumping stops: the result is then false, telling the
// caller to end its loop. Elsewhere there are no messages; the result is true.
bool PumpWaitingMessages();

// The between-rows hook (a test seam on every build): called with `context`
// at the start of every PumpWaitingMessages. A null hook removes it.
using BetweenRowsHook = void (*)(void* context);
void SetBetweenRowsHook(BetweenRowsHook hook, void* context);

}  // namespace platform
