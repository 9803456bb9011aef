#pragma once
// AppOptions: the options the program keeps in its settings file, one record
// per run, owned by the main window. Every field starts at its default, which
// is also what a run without settings ("/nosaveload") uses. A plain record:
// copied bytewise. Its two paths are buffers of kPathChars (Limits.h), which
// hold every path the systems take: none is ever cut, and the record stays
// plain for the dialogs that edit blocks of it.

#include <cstdint>

#include "Limits.h"

// The options of copying cache files, edited by the copy dialog as one block.
struct CopyOptions {
    char16_t copyFilesFolder[limits::kPathChars + 2] = {};   // "CopyFilesFolder": the target folder
    std::int32_t newNameIfExist = 1;           // "NewNameIfExist": new name when the file exists
    std::int32_t useWebSiteDirStructure = 0;   // "UseWebSiteDirStructure": rebuild the site's folders
    std::int32_t updateModifiedTime = 0;       // "UpdateModifiedTime": file time from the server's time
};

struct AppOptions {
    std::int32_t showGridLines = 0;            // "ShowGridLines": grid lines in the list
    std::int32_t showInfoTip = 1;              // "ShowInfoTip": info tips over truncated cells
    std::int32_t showTimeInGmt = 0;            // "ShowTimeInGMT": time columns in GMT, not local time
    std::int32_t saveFilterIndex = 0;          // "SaveFilterIndex": the save dialog's last format
    // "NeutraliseFormulas": comma- and tab-delimited cells that a spreadsheet
    // would take for a formula are written with a "'" in front (off: as they are).
    std::int32_t neutraliseFormulas = 0;
    // "ShowDetailsPane": the details pane below the list (off: the list alone).
    std::int32_t showDetailsPane = 0;
    // "RecoverDeletedRows": a load also reads the rows deleted since an
    // earlier commit of the log, the records on the database's free pages and
    // the body files without a row (off: the rows SQLite shows).
    std::int32_t recoverDeletedRows = 0;
    CopyOptions copy;
    // The advanced options dialog edits cacheDbFilename .. rememberFilename as one block.
    char16_t cacheDbFilename[limits::kPathChars + 2] = {};   // "CacheDBFilename"
    std::int32_t rememberFilename = 0;         // "RememberFilename": keep cacheDbFilename across runs
};
