#include "shell/win32/MessageLoop.h"

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG msg;
    // GetMessageW answers -1 on an error (a bad window handle): that ends the loop too.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (findDialog && IsDialogMessageW(findDialog, &msg)) continue;
        if (accelerators && TranslateAcceleratorW(mainWindow, accelerators, &msg)) continue;
        if (mainWindow && IsDialogMessageW(mainWindow, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return msg.message == WM_QUIT ? int(msg.wParam) : 0;
}
