#pragma once
// The command "Copy Selected Cache Files To...": asks for the folder and the
// copy options, then copies the cached bodies of the list's selected rows
// into that folder.

#include <windows.h>

#include <string>

class CacheFileCopy;
class CacheItemList;
struct CopyOptions;

// Fills in the default folder (CacheFiles beside the program) when `options`
// has none, and shows the copy dialog owned by `owner` on a copy of
// `options`. Cancel changes nothing more. OK stores the dialog's options;
// a folder that is part of the cache being read (cache/EvidenceSet.h) is
// refused with a warning naming it, and nothing is made. Otherwise the folder
// is made; when no folder stands there, a warning says so and nothing is
// copied. Otherwise the selected rows of `list`, from the last row to the
// first, are copied from the database at `databasePath`; an item whose body
// cannot be copied is skipped, and afterwards one warning
// (CopyFailureMessage) says how many were and why. True when the copy ran
// (the caller then gives the list the keyboard focus back).
bool CopySelectedCacheFiles(HWND owner, CacheItemList& list, CopyOptions& options, const char16_t* databasePath);

// "3 cached bodies were copied; 2 could not be copied: <reasons>.", the
// reasons as CacheFileCopy::FailureReasons gives them.
std::u16string CopyFailureMessage(const CacheFileCopy& copy);
