/*
 * Reads and writes INI-style settings files. Each read loads the whole file into a fresh
 * ProfileSnapshot; each write loads it into an IniText, changes one key or section, creates
 * missing parent folders and rewrites the file in full. A file that does not exist reads as empty,
 * while one that exists but cannot be read stops a write, so its contents are not replaced.
 */
#include "platform/Profile.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/Files.h"
#include "platform/IniText.h"
#include "platform/ProfileSnapshot.h"
#include "platform/Text.h"

namespace platform {

namespace {

// Loads the file; an absent file is an empty text. False when it exists but cannot be read.
bool LoadIni(const char16_t* fileName, IniText& ini) {
    std::u16string_view path(fileName ? fileName : u"");
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ini.Parse(nullptr, 0);
        // True only when the file is absent; an existing file that cannot be read must not be
        // overwritten.
        return !PathExists(path);
    }
    ini.Parse(bytes.data(), bytes.size());
    return true;
}

// Creates the folders leading to `path` that are missing (the settings
// folder under the user's configuration folder is made on the first write).
void CreateParentFolders(const std::string& path) {
    // Starts after the first character so a leading / gives no empty folder; for /a/b/c.ini it
    // makes /a and /a/b when missing.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        struct stat st;
        if (stat(folder.c_str(), &st) != 0) mkdir(folder.c_str(), 0700);
    }
}

}  // namespace

std::int32_t ProfileReadInt(const char16_t* section, const char16_t* key, std::int32_t defaultValue,
                            const char16_t* fileName) {
    ProfileSnapshot file;
    file.Load(fileName ? fileName : u"");
    return file.ReadInt(section, key, defaultValue);
}

std::size_t ProfileReadString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                              char16_t* buffer, std::size_t capacity, const char16_t* fileName) {
    ProfileSnapshot file;
    file.Load(fileName ? fileName : u"");
    return file.ReadString(section, key, defaultText, buffer, capacity);
}

bool ProfileWriteString(const char16_t* section, const char16_t* key, const char16_t* value,
                        const char16_t* fileName) {
    if (!section || !fileName || !*fileName) return false;
    IniText ini;
    if (!LoadIni(fileName, ini)) return false;
    // A null key removes the section, a null value removes the key; when there is nothing to
    // remove, nothing is written and the call reports success.
    if (!key) {
        if (!ini.RemoveSection(section)) return true;
    } else if (!value) {
        if (!ini.RemoveKey(section, key)) return true;
    } else {
        ini.Set(section, key, value);
    }
    std::string bytes = ini.Serialize();
    CreateParentFolders(WideToUtf8(fileName));
    OutputFile out;
    return out.Create(fileName) && out.Write(bytes.data(), bytes.size());
}

bool ProfileFileReachable(const char16_t* fileName) { return fileName && *fileName; }

ProfileLineRules SystemProfileRules() { return ProfileLineRules{false, false}; }

}  // namespace platform
