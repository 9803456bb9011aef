#pragma once
// Which loaded module of a process holds an address: the exception report
// names the module in which a fault happened.
//
// Two routes, chosen by the system family: on NT-family systems the
// process-status functions (psapi.dll), elsewhere the tool-help functions of
// kernel32.dll. Both are optional functions (platform/win32/OptionalFunctions.h);
// with neither available no module is ever found.

#include <windows.h>

#include <cstdint>

#include "Limits.h"

struct ModuleRecord {
    std::uint32_t processId = 0;
    HMODULE module = nullptr;
    // Only shown in the exception report, which is made when the stack may be
    // nearly used up: the classic size, not a long path's.
    wchar_t path[limits::kShortPathChars] = {};
    std::uint32_t size = 0;
    void* base = nullptr;
};

enum class ModuleRoute { None, ProcessStatus, ToolHelp };

// Makes the module functions of this system's route available and tells
// which route can be used.
ModuleRoute AvailableModuleRoute();

// Walks the modules of process `processId` in the order the system reports
// them and fills `found` with the first whose range holds `address`
// (base <= address < base + size). False when no module holds it, the
// process cannot be examined, or no route is available.
bool FindModuleOfAddress(std::uint32_t processId, const void* address, ModuleRecord& found);

// Test seam: answer the system family question as given (1 = NT family,
// 0 = not), or ask the system again (-1).
void SetNtFamilyForTest(int ntFamily);
