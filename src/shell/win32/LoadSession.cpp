/*
 * Keeps the flags of the loading mode and routes each message that arrives during a load: it is
 * held, dropped, turned into a stop or close request, or passed on. Held entries come out one at a
 * time through TakeNextHeld, only after End and after HeldDone for the entry before.
 */
#include "shell/win32/LoadSession.h"

#include "shell/win32/CommandTable.h"
#include "shell/win32/MainWindow.h"

void LoadSession::Begin() {
    running_ = true;
    stopRequested_ = false;
}

void LoadSession::End() {
    running_ = false;
    stopRequested_ = false;
}

void LoadSession::RequestStop() {
    if (running_) stopRequested_ = true;
}

bool LoadSession::TakeCloseAfterLoad() {
    if (!closeAfterLoad_) return false;
    closeAfterLoad_ = false;
    // Closing drops every held command, so none of them runs.
    held_.Clear();
    return true;
}

bool LoadSession::TakeNextHeld(HeldCommand& next) {
    // Refused while a held entry runs or a load runs, so held entries run one after another.
    // runningHeld_ stays set until HeldDone.
    if (runningHeld_ || running_ || !held_.TakeNext(next)) return false;
    runningHeld_ = true;
    return true;
}

bool LoadSession::Filter(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!running_) return false;
    switch (message) {
        case WM_CLOSE:
            // Stop the scan; the window closes once the load has unwound.
            closeAfterLoad_ = true;
            stopRequested_ = true;
            return true;
        case WM_CHAR:
            if (wParam == 27) stopRequested_ = true;   // Escape
            return false;
        case WM_COMMAND:
            // HIWORD is 0 for a menu and 1 for an accelerator. Higher codes are control
            // notifications, which are handled as usual.
            if (HIWORD(wParam) > 1) return false;   // a control's notification
        {
            // The command table says; an id that is no command waits too.
            const Command* command = FindCommand(LOWORD(wParam));
            // An unknown id falls through to Waits.
            switch (command ? command->duringLoad : LoadRule::Waits) {
                case LoadRule::Stops:
                    stopRequested_ = true;
                    // Stop is also passed on to the window.
                    return false;
                case LoadRule::Reloads:
                    held_.HoldReload(u"");
                    return true;
                case LoadRule::Closes:
                    closeAfterLoad_ = true;
                    stopRequested_ = true;
                    return true;
                case LoadRule::Waits:
                    break;
            }
            held_.Hold(message, wParam, lParam);
            return true;
        }
        case UM_SHOW_ADVANCED:
            held_.Hold(message, wParam, lParam);
            return true;
        case UM_RELOAD:
            held_.HoldReload(u"");
            return true;
        case UM_RUN_HELD:   // the load's end asks again
        case UM_FOCUS_LIST:   // the window keeps the focus, so that Escape reaches it
        case WM_CONTEXTMENU:
            return true;
        default:
            return false;
    }
}
