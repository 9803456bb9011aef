/*
 * Parses the command line and runs the program with it, after loading the folder function and
 * setting the error mode.
 */
#include <windows.h>

#include "platform/Folders.h"
#include "platform/win32/WideCast.h"
#include "shell/CommandLine.h"
#include "shell/Startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandText, int) {
    platform::LoadShellFolderFunction();   // "SHGetSpecialFolderPathW", kept for the run
    // Failing drives report errors instead of showing boxes.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    CommandLine commandLine;
    commandLine.Parse(U(commandText ? commandText : L""));
    return RunProgram(commandLine);
}
