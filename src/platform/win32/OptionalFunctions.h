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
#include <psapi.h>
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
decltype(&::SHAutoComplete) AutoCompleteApi();

// Test seam: makes the getters answer null for the functions named, as on a
// system without them (false puts the real lookup back).
void HideOptionalFunctionsForTest(bool processStatus, bool toolHelp, bool autoComplete);
