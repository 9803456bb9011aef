#include "platform/Folders.h"

#include <string>

#include "platform/FolderOverride.h"

namespace platform {

namespace {
bool overrideSet = false;
std::u16string overrideFolder;
}  // namespace

void SetLocalAppDataFolderForTest(const char16_t* folder) {
    overrideSet = folder != nullptr;
    overrideFolder = folder ? folder : u"";
}

bool TestLocalAppDataFolder(char16_t* out) {
    if (!overrideSet) return false;
    std::size_t n = overrideFolder.size();
    if (n > std::size_t(limits::kPathChars - 1)) n = limits::kPathChars - 1;
    overrideFolder.copy(out, n);
    out[n] = 0;
    return true;
}

}  // namespace platform
