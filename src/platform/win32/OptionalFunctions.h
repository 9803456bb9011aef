#pragma once
// Win32 functions that an older or a stripped-down system may lack, looked up
// by name at run time in one place. Each pointer is typed with decltype of the
// function's own declaration, so a changed signature fails to compile here
// rather than crashing at the call. Libraries are loaded from the system
// folder only and stay loaded for the rest of the run.
//
// Every getter looks its functions up on its first call; a getter returns
// null when the function (or one function of the set) is missing, and the
// caller then drops the feature or takes its fallback without a message.

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <tlhelp32.h>

// The process-status set from psapi.dll; complete or not at all.
struct ProcessStatusFunctions {
    decltype(&::GetModuleBaseNameW) getModuleBaseName;
    decltype(&::EnumProcessModules) enumProcessModules;
    decltype(&::GetModuleFileNameExW) getModuleFileNameEx;
    decltype(&::EnumProcesses) enumProcesses;
    decltype(&::GetModuleInformation) getModuleInformation;
};

// The tool-help set from kernel32.dll; complete or not at all. The program's
// texts are UTF-16, so the module and process walks are the W forms.
struct ToolHelpFunctions {
    decltype(&::CreateToolhelp32Snapshot) createSnapshot;
    decltype(&::Module32FirstW) moduleFirst;
    decltype(&::Module32NextW) moduleNext;
    decltype(&::Process32FirstW) processFirst;
    decltype(&::Process32NextW) processNext;
};

const ProcessStatusFunctions* ProcessStatusApi();
const ToolHelpFunctions* ToolHelpApi();
// From shlwapi.dll; kept loaded, since the auto-completion it installs lives
// in the edit control for as long as the dialog does.
decltype(&::SHAutoComplete) AutoCompleteApi();
// From shell32.dll: the special-folder lookup of the default cache location.
decltype(&::SHGetSpecialFolderPathW) SpecialFolderPathApi();
// From the common controls the program is bound to (the version its manifest
// asks for); without it the program registers the classes the old way.
decltype(&::InitCommonControlsEx) InitCommonControlsExApi();
// From user32.dll (Windows 10, 1607 on): the DPI a window is shown at. The
// headers declare it only for programs that require Windows 10, which this
// one does not, so its type is written out here.
using DpiForWindowFunction = UINT(WINAPI*)(HWND window);
DpiForWindowFunction DpiForWindowApi();

// Test seam: makes the getters of the sets named answer null, as on a system
// without them; 0 puts every real lookup back.
enum OptionalFunctionSet : unsigned {
    kProcessStatusSet = 1u << 0,
    kToolHelpSet = 1u << 1,
    kAutoCompleteSet = 1u << 2,
    kSpecialFolderPathSet = 1u << 3,
    kInitCommonControlsExSet = 1u << 4,
    kDpiForWindowSet = 1u << 5,
};
void HideOptionalFunctionsForTest(unsigned sets);
