/*
 * Runs one copy job. It fills in a default folder and lets the user edit a copy of the options in
 * CopyFilesDialog. It then refuses a folder that lies inside the cache being read, makes the
 * folder, and feeds each selected row to a CacheFileCopy. CacheFileCopy carries the state of the
 * run and is driven in a fixed order: Open, CopyItem for each row, WriteManifest, then Close. Its
 * written and failed counts feed the summary warning.
 */
#include "cachelist/win32/CopySelectedCacheFiles.h"

#include "Limits.h"
#include "cache/EvidenceSet.h"
#include "cachelist/CacheFileCopy.h"
#include "cachelist/CacheItemList.h"
#include "cachelist/win32/CopyFilesDialog.h"
#include "i18n/GetString.h"
#include "i18n/StringIds.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/WaitCursor.h"
#include "platform/win32/WideCast.h"
#include "report/ErrorBox.h"
#include "resources/ProgramVersion.h"

bool CopySelectedCacheFiles(HWND owner, CacheItemList& list, CopyOptions& options, const char16_t* databasePath) {
    // An empty folder (first character 0) gets the default folder beside the program. The default
    // stays in the caller's options even when the dialog is cancelled.
    if (options.copyFilesFolder[0] == 0)
        platform::CopyWhole(DefaultCopyFilesFolder(platform::ProgramPath()), options.copyFilesFolder, limits::kPathChars);

    CopyFilesDialog dialog(options);
    if (!dialog.DoModal(owner)) return false;
    // The options are stored right after OK and before the checks below, so even a refused folder
    // is remembered for next time.
    options = dialog.options;

    // Nothing is made inside the cache being read: not even the folder.
    if (EvidenceSet(databasePath ? databasePath : u"").Contains(options.copyFilesFolder)) {
        MessageBoxW(owner, WZ(EvidenceRefusal(options.copyFilesFolder)).c_str(), W(kProgramName),
                    MB_OK | MB_ICONWARNING);
        return false;
    }
    // A file standing at the path is no folder to copy into either.
    if (!CreateDirectoryPath(options.copyFilesFolder)) {
        MessageBoxW(owner, W(GetString(kStrFolderAccessFailed)), W(kProgramName), MB_OK | MB_ICONWARNING);
        return false;
    }

    void* cursor = platform::ShowWaitCursor();
    CacheFileCopy copy(list, options);
    copy.Open(databasePath);   // when it fails, every item fails on its own
    // From the bottom up: when names clash, the lowest row keeps the plain name.
    for (std::int32_t row = list.RowCount() - 1; row >= 0; --row) {
        if (!list.IsRowSelected(row)) continue;
        // A row that has no item is skipped; every other item is treated as a CacheItem.
        if (const ListItem* item = list.ItemAtRow(row)) copy.CopyItem(*static_cast<const CacheItem*>(item));
    }
    std::u16string manifestPath;
    int manifestError = 0;
    // The manifest is written after all items and before Close, so it covers this run's copies. On
    // failure, manifestPath and manifestError say why.
    const bool manifestWritten = copy.WriteManifest(manifestPath, manifestError);
    copy.Close();
    // The cursor is restored before any message box, so the warnings never show under the wait
    // cursor.
    platform::RestoreCursor(cursor);
    if (copy.failed > 0) MessageBoxW(owner, WZ(CopyFailureMessage(copy)).c_str(), W(kProgramName), MB_OK | MB_ICONWARNING);
    if (!manifestWritten) {
        // Error 0 marks a manifest path refused as part of the cache, warned about like the
        // folder. Any other value goes to ShowErrorBox.
        if (manifestError == 0)
            MessageBoxW(owner, WZ(EvidenceRefusal(manifestPath)).c_str(), W(kProgramName), MB_OK | MB_ICONWARNING);
        else
            ShowErrorBox(manifestError, owner);
    }
    // Returns true even when items or the manifest failed, because the copy itself ran.
    return true;
}

std::u16string CopyFailureMessage(const CacheFileCopy& copy) {
    std::u16string message = platform::DecimalText(copy.written);
    // Only the written count chooses singular or plural. For example, written 1 and failed 2 give
    // "1 cached body was copied; 2 could not be copied: ..." ending in '.'.
    message += copy.written == 1 ? u" cached body was copied; " : u" cached bodies were copied; ";
    message += platform::DecimalText(copy.failed);
    message += u" could not be copied: ";
    message += copy.FailureReasons();
    message += u'.';
    return message;
}
