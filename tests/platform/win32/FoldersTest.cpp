// The Windows local application-data folder: the shell function and the
// registry fallback must name the same folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Limits.h"
#include "platform/Folders.h"
#include "platform/win32/OptionalFunctions.h"

TEST(LocalAppDataFolder, RegistryFallbackAgreesWithTheShellFunction) {
    char16_t fromShell[limits::kPathChars];
    char16_t fromRegistry[limits::kPathChars];
    ASSERT_TRUE(platform::LocalAppDataFolder(fromShell));
    HideOptionalFunctionsForTest(kSpecialFolderPathSet);
    bool found = platform::LocalAppDataFolder(fromRegistry);
    HideOptionalFunctionsForTest(0);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::u16string(fromRegistry), std::u16string(fromShell));
    EXPECT_NE(GetFileAttributesW(reinterpret_cast<const wchar_t*>(fromShell)), INVALID_FILE_ATTRIBUTES);
}
