/*
 * Finds the loaded module that holds an address. AvailableModuleRoute picks the process-status or
 * the tool-help route by the system family, and FindModuleOfAddress asks it again before
 * dispatching, so the function table it dereferences is the one just found available. Both walkers
 * test each module's range with Holds, stop at the first hit and copy it into the caller's record.
 * IsNtFamily asks the system unless SetNtFamilyForTest has set an answer.
 */
#include "crash/win32/ModuleLookup.h"

#include "platform/win32/OptionalFunctions.h"

namespace {

int ntFamilyOverride = -1;

bool IsNtFamily() {
    if (ntFamilyOverride >= 0) return ntFamilyOverride == 1;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&version)) return true;   // every system this build runs on is NT
#pragma GCC diagnostic pop
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool Holds(const void* base, std::uint64_t size, const void* address) {
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // Compares the offset instead of computing base + size, so the sum cannot wrap. For example,
    // base 0x1000 with size 0x200 holds 0x11FF but not 0x1200, and 0xFFF fails the first test.
    return at >= start && at - start < size;
}

bool FindByProcessStatus(const ProcessStatusFunctions& api, std::uint32_t processId, const void* address,
                         ModuleRecord& found) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return false;
    // Static, so the handle array is not on the stack and is shared by every call.
    static HMODULE modules[limits::kModuleHandles];
    DWORD bytes = 0;
    bool hit = false;
    if (api.enumProcessModules(process, modules, sizeof(modules), &bytes)) {
        // The byte count is for all modules, also those beyond the array.
        DWORD count = bytes / sizeof(HMODULE);
        if (count > DWORD(limits::kModuleHandles)) count = limits::kModuleHandles;
        for (DWORD i = 0; i < count && !hit; ++i) {
            ModuleRecord record;
            record.processId = processId;
            record.module = modules[i];
            // A module whose name cannot be read still takes part in the search, with an empty
            // path.
            if (!api.getModuleFileNameEx(process, modules[i], record.path, limits::kShortPathChars)) record.path[0] = 0;
            MODULEINFO info{};
            // If this call fails, base stays null and size stays 0, so Holds rejects every address
            // for that module.
            if (api.getModuleInformation(process, modules[i], &info, sizeof(info))) {
                record.base = info.lpBaseOfDll;
                record.size = info.SizeOfImage;
            }
            if (Holds(record.base, record.size, address)) {
                found = record;
                hit = true;
            }
        }
    }
    CloseHandle(process);
    return hit;
}

bool FindByToolHelp(const ToolHelpFunctions& api, std::uint32_t processId, const void* address, ModuleRecord& found) {
    HANDLE snapshot = api.createSnapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    bool hit = false;
    for (BOOL more = api.moduleFirst(snapshot, &entry); more && !hit; more = api.moduleNext(snapshot, &entry)) {
        if (Holds(entry.modBaseAddr, entry.modBaseSize, address)) {
            found = ModuleRecord{};
            found.processId = entry.th32ProcessID;
            found.module = entry.hModule;
            // Copies at most kShortPathChars - 1 characters plus the terminator, cutting off a
            // longer path.
            lstrcpynW(found.path, entry.szExePath, limits::kShortPathChars);
            found.size = entry.modBaseSize;
            found.base = entry.modBaseAddr;
            hit = true;
        }
    }
    CloseHandle(snapshot);
    return hit;
}

}  // namespace

ModuleRoute AvailableModuleRoute() {
    // On NT without the process-status functions the answer is None; tool-help is not tried
    // instead.
    if (IsNtFamily()) return ProcessStatusApi() ? ModuleRoute::ProcessStatus : ModuleRoute::None;
    return ToolHelpApi() ? ModuleRoute::ToolHelp : ModuleRoute::None;
}

bool FindModuleOfAddress(std::uint32_t processId, const void* address, ModuleRecord& found) {
    switch (AvailableModuleRoute()) {
        case ModuleRoute::ProcessStatus: return FindByProcessStatus(*ProcessStatusApi(), processId, address, found);
        case ModuleRoute::ToolHelp: return FindByToolHelp(*ToolHelpApi(), processId, address, found);
        case ModuleRoute::None: break;
    }
    return false;
}

void SetNtFamilyForTest(int ntFamily) { ntFamilyOverride = ntFamily; }
