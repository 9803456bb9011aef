#include "platform/MessagePump.h"

#include <windows.h>

#include "platform/MessagePumpHook.h"

namespace platform {

bool DispatchWaitingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Removed here, it would be lost to the main loop: put it back.
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace platform
