#include "platform/win32/OptionalFunctions.h"

namespace {

struct Hidden {
    bool processStatus = false;
    bool toolHelp = false;
    bool autoComplete = false;
} hidden;

HMODULE LoadSystemLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename F>
bool Find(HMODULE module, const char* name, F& function) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

}  // namespace

const ProcessStatusFunctions* ProcessStatusApi() {
    static ProcessStatusFunctions functions;
    static bool looked = false, complete = false;
    if (!looked) {
        looked = true;
        HMODULE psapi = LoadSystemLibrary(L"psapi.dll");
        if (psapi) {
            complete = Find(psapi, "GetModuleBaseNameW", functions.getModuleBaseName) &&
                       Find(psapi, "EnumProcessModules", functions.enumProcessModules) &&
                       Find(psapi, "GetModuleFileNameExW", functions.getModuleFileNameEx) &&
                       Find(psapi, "EnumProcesses", functions.enumProcesses) &&
                       Find(psapi, "GetModuleInformation", functions.getModuleInformation);
            if (!complete) FreeLibrary(psapi);
        }
    }
    return complete && !hidden.processStatus ? &functions : nullptr;
}

const ToolHelpFunctions* ToolHelpApi() {
    static ToolHelpFunctions functions;
    static bool looked = false, complete = false;
    if (!looked) {
        looked = true;
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        complete = kernel && Find(kernel, "CreateToolhelp32Snapshot", functions.createSnapshot) &&
                   Find(kernel, "Module32FirstW", functions.moduleFirst) &&
                   Find(kernel, "Module32NextW", functions.moduleNext) &&
                   Find(kernel, "Process32FirstW", functions.processFirst) &&
                   Find(kernel, "Process32NextW", functions.processNext);
    }
    return complete && !hidden.toolHelp ? &functions : nullptr;
}

decltype(&::SHAutoComplete) AutoCompleteApi() {
    static decltype(&::SHAutoComplete) function = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        // Kept loaded: the auto-completion it installs lives in the edit
        // control for as long as the dialog does.
        HMODULE shlwapi = LoadSystemLibrary(L"shlwapi.dll");
        if (shlwapi) Find(shlwapi, "SHAutoComplete", function);
    }
    return hidden.autoComplete ? nullptr : function;
}

void HideOptionalFunctionsForTest(bool processStatus, bool toolHelp, bool autoComplete) {
    hidden = Hidden{processStatus, toolHelp, autoComplete};
}
