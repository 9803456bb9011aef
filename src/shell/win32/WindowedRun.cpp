// The windowed run: the main window on the run's state, shown as the saved
// placement says, and the message loop until the window ends the run.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "platform/ErrorText.h"
#include "platform/win32/OptionalFunctions.h"
#include "report/ErrorBox.h"
#include "resources/resource.h"
#include "shell/AppState.h"
#include "shell/Startup.h"
#include "shell/win32/MainWindow.h"
#include "shell/win32/MessageLoop.h"

namespace {

// Registers the common control classes through "InitCommonControlsEx" when
// comctl32 has it, else through the old InitCommonControls. False only when
// the new function exists and fails. comctl32 is bound late (a command-line
// export never loads it): the first call, to InitCommonControls, loads it.
bool InitCommonControlClasses() {
    InitCommonControls();
    const auto initEx = InitCommonControlsExApi();
    if (!initEx) return true;
    INITCOMMONCONTROLSEX controls = {8, 0xFF};
    return initEx(&controls) != FALSE;
}

}  // namespace

int RunWindowed(AppState& app) {
    if (!InitCommonControlClasses()) {
        MessageBoxW(nullptr, L"Error: Cannot load the common control classes.", L"Error", MB_ICONWARNING);
        return 1;
    }
    CoInitialize(nullptr);
    int exitCode = 0;
    {
        MainWindow main(app);
        if (!main.Create()) {
            // Without its window the run could only wait for ever: say why and end.
            const DWORD error = GetLastError();
            std::u16string message = u"Error: Cannot create the main window.";
            if (error) message += u"\r\n" + FormatErrorMessage(int(error));
            platform::ShowErrorMessage(message, u"Error", nullptr);
            exitCode = 1;
        } else {
            // The window opens maximized when it was closed so; "/nosaveload" read no placement.
            ShowWindow(main.window, app.placement.showCommand == kShowMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
            UpdateWindow(main.window);
            HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
            RunMessageLoop(main.window, accelerators);
        }
        // Only now, with no message left to handle, do the items go.
        app.ReleaseList();
    }
    CoUninitialize();
    return exitCode;
}
