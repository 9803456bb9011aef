#pragma once
// For the implementations of LocalAppDataFolder only: the folder a test set
// with SetLocalAppDataFolderForTest.

namespace platform {
// Copies the test folder into `out` (kPathChars characters) and returns true
// when one is set; false (out untouched) otherwise.
bool TestLocalAppDataFolder(char16_t* out);
}
