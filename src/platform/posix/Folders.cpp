/*
 * Finds the user's local application data folder as Library under the home folder, taken from HOME
 * or else the password database, unless a test override supplies one. Also gives the cache files
 * relative to it and the path separator.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/FolderOverride.h"
#include "platform/Text.h"

namespace platform {

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // The size hint is -1 when the system sets none, and 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

void LoadShellFolderFunction() {}

bool LocalAppDataFolder(char16_t* out) {
    out[0] = 0;
    // A test override wins; its folder counts only when not empty.
    if (TestLocalAppDataFolder(out)) return out[0] != 0;
    std::string home = HomeFolder();
    if (home.empty()) return false;
    if (home.back() != '/') home += '/';
    // A folder too long for the buffer is no folder: a path is never cut.
    return CopyWhole(Utf8ToWide(home + "Library"), out, limits::kPathChars) && out[0] != 0;
}

const char16_t* const* DefaultCacheRelativePaths() {
    static const char16_t* const paths[] = {u"Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari/Cache.db",
                                            u"Caches/com.apple.Safari/Cache.db", nullptr};
    return paths;
}
char16_t PathSeparator() { return u'/'; }

}  // namespace platform
