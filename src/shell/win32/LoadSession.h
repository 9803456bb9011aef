#pragma once
// LoadSession: the main window's loading mode, with what it holds for after
// the load.
//
// A load runs inside the message handling of UM_RELOAD and pumps messages
// while it reads (the scan of the cache database), so any message can reach
// the window in the middle of it. While a load runs nothing may change the
// items or rows under it, or start a load inside it. Filter is the one place
// where a message is looked at during a load:
//   - Escape and Stop ask the scan to stop after its current row;
//   - a close, Exit or the end of the session stop the load, and the window
//     closes once it has unwound;
//   - Refresh, a reload and a dropped file (HoldReload; the last drop wins)
//     wait as one reload, and every other command waits too, in the order
//     they came; after the load they run one at a time, each after the one
//     before has returned (its dialog closed, its reload done);
//   - the context menu and the window's request to focus the list are dropped;
//     header clicks, double clicks and Find Next are not acted on (the window
//     asks Running()).
// The window enters and leaves the mode through its own EnterLoadingMode and
// LeaveLoadingMode, which call Begin and End; a scope guard around the load
// makes sure End runs on every way out of it.

#include <windows.h>

#include <string>

#include "shell/win32/HeldCommands.h"

class LoadSession {
public:
    // Whether a load runs.
    bool Running() const { return running_; }
    // A load begins: no stop is asked for yet.
    void Begin();
    // The load has ended (or unwound).
    void End();

    // The one look at a message during a load (nothing when none runs): true
    // when the session has taken it (held it for after the load, dropped it,
    // or taken it as a close); the window then answers 0. False: the window
    // handles the message as always (Escape and Stop are noted as a stop
    // request and handled on).
    bool Filter(UINT message, WPARAM wParam, LPARAM lParam);

    // Whether the running load is to stop before its next row.
    bool StopRequested() const { return stopRequested_; }
    // Asks the running load to stop (the end of the session); nothing when none runs.
    void RequestStop();
    // A reload of `path` (a dropped file; empty: the configured database) to
    // run after the load.
    void HoldReload(const std::u16string& path) { held_.HoldReload(path); }

    // After the load: whether the window is to close now (asked for during
    // the load); true once, and then nothing else held is run.
    bool TakeCloseAfterLoad();
    // Whether anything waits to be run.
    bool HasHeld() const { return !held_.Empty(); }
    // Forgets everything held (the run is over).
    void ClearHeld() { held_.Clear(); }
    // Takes the next held entry, in the order they came; false when none is
    // held, a held entry still runs, or a load runs.
    bool TakeNextHeld(HeldCommand& next);
    // Whether a held entry is running (set from TakeNextHeld to HeldDone).
    bool RunningHeld() const { return runningHeld_; }
    void HeldDone() { runningHeld_ = false; }

private:
    bool running_ = false;
    bool stopRequested_ = false;
    bool closeAfterLoad_ = false;
    bool runningHeld_ = false;
    HeldCommands held_;   // commands, reloads and drops, in the order they came
};
