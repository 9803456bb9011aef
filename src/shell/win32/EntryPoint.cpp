#include <windows.h>
#include <commctrl.h>

#include "platform/Folders.h"
#include "platform/win32/OptionalFunctions.h"
#include "platform/win32/WideCast.h"
#include "shell/CommandLine.h"
#include "shell/Startup.h"

namespace {

// Registers the common control classes through "InitCommonControlsEx" when
// comctl32 has it, else through the old InitCommonControls. False only when
// the new function exists and fails.
bool InitCommonControlClasses() {
    const auto initEx = InitCommonControlsExApi();
    if (!initEx) {
        InitCommonControls();
        return true;
    }
    INITCOMMONCONTROLSEX controls = {8, 0xFF};
    return initEx(&controls) != FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandText, int) {
    if (!InitCommonControlClasses()) {
        MessageBoxW(nullptr, L"Error: Cannot load the common control classes.", L"Error", MB_ICONWARNING);
        return 1;
    }
    platform::LoadShellFolderFunction();   // "SHGetSpecialFolderPathW", kept for the run
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    CommandLine commandLine;
    commandLine.Parse(U(commandText ? commandText : L""));
    return RunProgram(commandLine);
}
