/*
 * Gives the settings and language file paths, both in one per-user configuration folder, as
 * UTF-16. ConfigFolder picks the folder from the environment or the password database;
 * FileInConfigFolder appends a name to it.
 */
#include "platform/ConfigPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "platform/Text.h"

namespace platform {

namespace {

// $XDG_CONFIG_HOME/drovemark, or ~/.config/drovemark; a relative
// XDG_CONFIG_HOME is ignored, as the base-directory rules ask.
std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/drovemark";
    std::string home;
    const char* env = std::getenv("HOME");
    // An unset or empty HOME falls back to the user's password entry.
    if (env && env[0]) {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    // With no home folder at all, the empty path is passed on to callers.
    if (home.empty()) return {};
    return home + "/.config/drovemark";
}

std::u16string FileInConfigFolder(const char* name) {
    std::string folder = ConfigFolder();
    if (folder.empty()) return {};
    // The bytes are read as UTF-8; any that are not valid become U+FFFD.
    return Utf8ToWide(folder + "/" + name);
}

}  // namespace

std::u16string SettingsFileLocation() { return FileInConfigFolder("drovemark.cfg"); }
std::u16string LanguageFileLocation() { return FileInConfigFolder("drovemark_lng.ini"); }

}  // namespace platform
