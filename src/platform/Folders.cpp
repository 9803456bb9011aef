/*
 * Stores the test override of the local application-data folder, which TestLocalAppDataFolder
 * hands to the implementations of LocalAppDataFolder.
 */
#include "platform/Folders.h"

#include <string>

#include "platform/FolderOverride.h"
#include "platform/Text.h"

namespace platform {

namespace {
bool overrideSet = false;
std::u16string overrideFolder;
}  // namespace

void SetLocalAppDataFolderForTest(const char16_t* folder) {
    // overrideSet, not an empty string, marks the override, so null gives the system back.
    overrideSet = folder != nullptr;
    overrideFolder = folder ? folder : u"";
}

bool TestLocalAppDataFolder(char16_t* out) {
    if (!overrideSet) return false;
    CopyWhole(overrideFolder, out, limits::kPathChars);
    return true;
}

}  // namespace platform
