#include "platform/win32/OptionalFunctions.h"

namespace {

unsigned hidden = 0;   // OptionalFunctionSet bits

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
    return complete && !(hidden & kProcessStatusSet) ? &functions : nullptr;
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
    return complete && !(hidden & kToolHelpSet) ? &functions : nullptr;
}

decltype(&::SHAutoComplete) AutoCompleteApi() {
    static decltype(&::SHAutoComplete) function = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        HMODULE shlwapi = LoadSystemLibrary(L"shlwapi.dll");
        if (shlwapi) Find(shlwapi, "SHAutoComplete", function);
    }
    return (hidden & kAutoCompleteSet) ? nullptr : function;
}

decltype(&::SHGetSpecialFolderPathW) SpecialFolderPathApi() {
    static decltype(&::SHGetSpecialFolderPathW) function = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        HMODULE shell = LoadSystemLibrary(L"shell32.dll");   // stays loaded for the run
        if (shell) Find(shell, "SHGetSpecialFolderPathW", function);
    }
    return (hidden & kSpecialFolderPathSet) ? nullptr : function;
}

decltype(&::InitCommonControlsEx) InitCommonControlsExApi() {
    static decltype(&::InitCommonControlsEx) function = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
        if (comctl) Find(comctl, "InitCommonControlsEx", function);
    }
    return (hidden & kInitCommonControlsExSet) ? nullptr : function;
}

DpiForWindowFunction DpiForWindowApi() {
    static DpiForWindowFunction function = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        HMODULE user = GetModuleHandleW(L"user32.dll");
        if (user) Find(user, "GetDpiForWindow", function);
    }
    return (hidden & kDpiForWindowSet) ? nullptr : function;
}

void HideOptionalFunctionsForTest(unsigned sets) { hidden = sets; }
