#pragma once
// The command "Copy Selected Cache Files To...": asks for the folder and the
// copy options, then copies the cached bodies of the list's selected rows
// into that folder.

#include <windows.h>

class CacheItemList;
struct CopyOptions;

// Fills in the default folder (CacheFiles beside the program) when `options`
// has none, and shows the copy dialog owned by `owner` on a copy of
// `options`. Cancel changes nothing more. OK stores the dialog's options and
// makes the folder; when no folder stands there, a warning says so and
// nothing is copied. Otherwise the selected rows of `list`, from the last row
// to the first, are copied from the database at `databasePath` (an item whose
// body cannot be read or written is skipped without a message), and the list
// gets the keyboard focus back.
void CopySelectedCacheFiles(HWND owner, CacheItemList& list, CopyOptions& options, const char16_t* databasePath);
