// The windowed run: the main window on the run's state, shown as the saved
// placement says, and the message loop until the window ends the run.

#include <windows.h>
#include <objbase.h>

#include "resources/resource.h"
#include "shell/AppState.h"
#include "shell/Startup.h"
#include "shell/win32/MainWindow.h"
#include "shell/win32/MessageLoop.h"

int RunWindowed(AppState& app) {
    CoInitialize(nullptr);
    {
        MainWindow main(app);
        main.Create();
        // The window opens maximized when it was closed so; "/nosaveload" read no placement.
        ShowWindow(main.window, app.placement.showCommand == kShowMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
        UpdateWindow(main.window);
        HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
        RunMessageLoop(main.window, accelerators);
        // Only now, with no message left to handle, do the items go.
        app.ReleaseList();
    }
    CoUninitialize();
    return 0;
}
