/*
 * Finds the user's local application data folder. It tries a test override first, then the shell's
 * special-folder function when it can be loaded, and last the per-user shell folders registry
 * value, expanding environment variables when that value is expandable. It also supplies fixed
 * path constants for this platform.
 */
#include "platform/Folders.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/FolderOverride.h"
#include "platform/win32/OptionalFunctions.h"
#include "platform/win32/WideCast.h"

namespace platform {

namespace {

constexpr int kLocalAppDataFolder = 0x1C;   // CSIDL_LOCAL_APPDATA

bool FolderFromRegistry(wchar_t* out) {
    out[0] = 0;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t value[limits::kPathChars];
    DWORD type = 0;
    DWORD bytes = sizeof value;
    LONG rc = RegQueryValueExW(key, L"Local AppData", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes);
    RegCloseKey(key);
    // bytes counts bytes; fewer than 2 means not even one wide character.
    if (rc != ERROR_SUCCESS || bytes < 2 || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    DWORD chars = bytes / 2;
    // A stored value need not be terminated, so it is cut to fit the buffer and terminated here.
    if (chars > DWORD(limits::kPathChars - 1)) chars = limits::kPathChars - 1;
    value[chars] = 0;
    if (type == REG_EXPAND_SZ) {
        DWORD n = ExpandEnvironmentStringsW(value, out, limits::kPathChars);
        // n includes the terminator. A value above the buffer size means the expansion was not
        // written in full.
        if (n == 0 || n > DWORD(limits::kPathChars)) {
            out[0] = 0;
            return false;
        }
    } else {
        lstrcpynW(out, value, limits::kPathChars);
    }
    return out[0] != 0;
}

}  // namespace

// Looking the function up early fixes its cached answer before later calls need it.
void LoadShellFolderFunction() { SpecialFolderPathApi(); }

bool LocalAppDataFolder(char16_t* out) {
    out[0] = 0;
    if (TestLocalAppDataFolder(out)) return out[0] != 0;
    if (const auto getSpecialFolderPath = SpecialFolderPathApi()) {
        if (!getSpecialFolderPath(nullptr, W(out), kLocalAppDataFolder, FALSE)) out[0] = 0;
        return out[0] != 0;
    }
    return FolderFromRegistry(W(out));
}

const char16_t* const* DefaultCacheRelativePaths() {
    static const char16_t* const paths[] = {u"Apple Computer\\Safari\\Cache.db", nullptr};
    return paths;
}
char16_t PathSeparator() { return u'\\'; }

}  // namespace platform
