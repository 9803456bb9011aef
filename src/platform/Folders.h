#pragma once
// The user's folders the program looks in, and where the browser keeps its
// cache database below them.
//
// Windows: the local application-data folder from SHGetSpecialFolderPathW
// (looked up at run time in shell32.dll from the system folder), or, when that
// function is missing, the "Local AppData" value of the user's
// "Shell Folders" registry key. The database is
// "Apple Computer\Safari\Cache.db" below it.
// POSIX: the user's library folder ~/Library ($HOME, else the password
// database). Today's browser keeps its cache database in its container,
// "Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari/Cache.db"
// below it; older ones at "Caches/com.apple.Safari/Cache.db".

#include "Limits.h"

namespace platform {

// Writes the local application-data folder into `out` (kPathChars characters,
// always terminated). True when the result is not empty.
bool LocalAppDataFolder(char16_t* out);

// The database's possible places below that folder, with this system's
// separators, the one to try first first; a null pointer ends the list.
const char16_t* const* DefaultCacheRelativePaths();
// This system's path separator: '\\' on Windows, '/' elsewhere.
char16_t PathSeparator();

// Looks up the optional shell function once for the life of the process
// (start-up calls it early; LocalAppDataFolder calls it on first use).
void LoadShellFolderFunction();

// Test seam: a non-null folder makes LocalAppDataFolder return it (empty
// when it does not fit kPathChars) instead of asking the system; null
// restores the system.
void SetLocalAppDataFolderForTest(const char16_t* folder);

}  // namespace platform
