/*
 * Finds, at run time, system functions that may be absent, so the program still starts without
 * them. Each getter looks once and keeps the result in statics. The grouped getters return a table
 * only when every function in it was found. HideOptionalFunctionsForTest sets bits that make
 * getters return null as if missing, without losing what was found.
 */
#include "platform/win32/OptionalFunctions.h"

namespace {

// Checked on every call, after the cached lookup, so tests can hide and restore sets at any time.
unsigned hidden = 0;   // OptionalFunctionSet bits

HMODULE LoadSystemLibrary(const wchar_t* name) {
    // LOAD_LIBRARY_SEARCH_SYSTEM32 loads only from the system folder, never from the program's
    // folder or the current directory.
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename F>
bool Find(HMODULE module, const char* name, F& function) {
    // Cast through void* because GetProcAddress returns a generic procedure pointer.
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

// One function of `module` (which stays loaded for the run); null when
// either is missing. Each getter asks once: its static keeps the answer.
template <typename F>
F One(HMODULE module, const char* name) {
    F function = nullptr;
    if (module) Find(module, name, function);
    return function;
}

}  // namespace

const ProcessStatusFunctions* ProcessStatusApi() {
    static ProcessStatusFunctions functions;
    static bool looked = false, complete = false;
    if (!looked) {
        looked = true;
        HMODULE psapi = LoadSystemLibrary(L"psapi.dll");
        if (psapi) {
            // The && chain stops at the first missing name. The library is then released and the
            // table is never offered, even if some entries were filled.
            complete = Find(psapi, "GetModuleBaseNameW", functions.getModuleBaseName) &&
                       Find(psapi, "EnumProcessModules", functions.enumProcessModules) &&
                       Find(psapi, "GetModuleFileNameExW", functions.getModuleFileNameEx) &&
                       Find(psapi, "EnumProcesses", functions.enumProcesses) &&
                       Find(psapi, "GetModuleInformation", functions.getModuleInformation);
            if (!complete) FreeLibrary(psapi);
        }
    }
    return complete && !(hidden & kProcessStatusSet) ? &functions : nullptr;
}

const ToolHelpFunctions* ToolHelpApi() {
    static ToolHelpFunctions functions;
    static bool looked = false, complete = false;
    if (!looked) {
        looked = true;
        // kernel32 is always loaded in a process, so GetModuleHandleW is enough and nothing needs
        // freeing.
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        complete = kernel && Find(kernel, "CreateToolhelp32Snapshot", functions.createSnapshot) &&
                   Find(kernel, "Module32FirstW", functions.moduleFirst) &&
                   Find(kernel, "Module32NextW", functions.moduleNext) &&
                   Find(kernel, "Process32FirstW", functions.processFirst) &&
                   Find(kernel, "Process32NextW", functions.processNext);
    }
    return complete && !(hidden & kToolHelpSet) ? &functions : nullptr;
}

decltype(&::SHAutoComplete) AutoCompleteApi() {
    static const auto function = One<decltype(&::SHAutoComplete)>(LoadSystemLibrary(L"shlwapi.dll"), "SHAutoComplete");
    return (hidden & kAutoCompleteSet) ? nullptr : function;
}

decltype(&::SHGetSpecialFolderPathW) SpecialFolderPathApi() {
    static const auto function =
        One<decltype(&::SHGetSpecialFolderPathW)>(LoadSystemLibrary(L"shell32.dll"), "SHGetSpecialFolderPathW");
    return (hidden & kSpecialFolderPathSet) ? nullptr : function;
}

decltype(&::InitCommonControlsEx) InitCommonControlsExApi() {
    static const auto function =
        One<decltype(&::InitCommonControlsEx)>(GetModuleHandleW(L"comctl32.dll"), "InitCommonControlsEx");
    return (hidden & kInitCommonControlsExSet) ? nullptr : function;
}

DpiForWindowFunction DpiForWindowApi() {
    static DpiForWindowFunction function = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        HMODULE user = GetModuleHandleW(L"user32.dll");
        // If GetDpiForWindow is absent, the function stays null, and callers receive null.
        if (user) Find(user, "GetDpiForWindow", function);
    }
    return (hidden & kDpiForWindowSet) ? nullptr : function;
}

// Replaces the whole mask; passing 0 shows every set again.
void HideOptionalFunctionsForTest(unsigned sets) { hidden = sets; }
