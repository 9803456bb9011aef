/*
 * Implements the window's save, copy, evidence-record and HTML report commands, each working from
 * a MainWindow's AppState options and item list. Every output path goes through
 * RefuseEvidenceOutput before anything is written, so no command writes over a file of the loaded
 * cache. RunReport writes the rows. Copying writes a temporary tab-delimited file, which
 * CopyFileToClipboard reads into a clipboard block. The caller must open the clipboard first,
 * since CopyFileToClipboard empties it and closes it on every path.
 */
#include "shell/win32/ReportCommands.h"

#include <commdlg.h>

#include <string>

#include "Limits.h"
#include "cache/EvidenceSet.h"
#include "i18n/GetString.h"
#include "i18n/StringIds.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/WaitCursor.h"
#include "platform/win32/WideCast.h"
#include "report/ErrorBox.h"
#include "report/EvidenceRecord.h"
#include "report/RowReport.h"
#include "resources/ProgramVersion.h"
#include "shell/AppState.h"
#include "shell/win32/MainWindow.h"

namespace {
// The size handed to SaveFilterList for the save dialog's filter list.
constexpr std::size_t kFilterChars = 1024;
}  // namespace

bool RefuseEvidenceOutput(MainWindow& main, std::u16string_view path) {
    // An empty path returns before any EvidenceSet is built; otherwise a set is built from the
    // database filename on every call.
    if (path.empty() || !EvidenceSet(main.app.options.cacheDbFilename).Contains(path)) return false;
    MessageBoxW(main.window, WZ(EvidenceRefusal(path)).c_str(), W(kProgramName), MB_OK | MB_ICONWARNING);
    return true;
}

bool ChooseSaveFile(HWND owner, char16_t* path, std::int32_t& filterIndex) {
    const std::u16string filter = SaveFilterList(kFilterChars);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = W(filter.c_str());
    // Filter indexes are 1-based; 0 or a negative index becomes 0, which, with no custom filter
    // given, shows the first filter.
    dialog.nFilterIndex = DWORD(filterIndex > 0 ? filterIndex : 0);
    dialog.lpstrFile = W(path);
    // `path` must hold limits::kPathChars characters. The dialog also reads it as the starting
    // name, so callers pass it zeroed.
    dialog.nMaxFile = limits::kPathChars;
    dialog.lpstrTitle = W(GetString(kStrSaveFileTitle));
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    if (!GetSaveFileNameW(&dialog)) return false;
    // `filterIndex` changes only when the dialog returns a file.
    filterIndex = std::int32_t(dialog.nFilterIndex);
    return true;
}

void SaveEvidenceRecordOfCache(MainWindow& main) {
    char16_t path[limits::kPathChars] = {};
    const std::u16string title = GetString(kStrEvidenceRecordTitle);
    // The list is description, NUL, pattern, NUL; the string's own terminator adds the final NUL
    // that ends the list.
    std::u16string filter = GetString(kStrFormatText);
    filter += u" (*.txt)";
    filter += u'\0';
    filter += u"*.txt";
    filter += u'\0';
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = main.window;
    dialog.lpstrFilter = W(filter.c_str());
    dialog.lpstrFile = W(path);
    dialog.nMaxFile = limits::kPathChars;
    dialog.lpstrTitle = W(title.c_str());
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    if (!GetSaveFileNameW(&dialog)) return;
    // The chosen path is checked only after the dialog, so a file of the loaded database is
    // refused with a warning.
    if (RefuseEvidenceOutput(main, path)) return;

    void* cursor = platform::ShowWaitCursor();
    EvidenceRecord record;
    record.databasePath = main.app.options.cacheDbFilename;
    record.runAt = platform::UtcNowStamp();
    // The evidence files are snapshotted before and after the record's own row count, bracketing
    // that read.
    record.before = TakeEvidenceSnapshot(record.databasePath);
    bool tableFound = false;
    // Counts the rows with the recoverDeletedRows option but leaves the window's list untouched. A
    // false tableFound means the table could not be read, and no record is written.
    CountRowsBySource(main.app.options.cacheDbFilename, main.app.options.recoverDeletedRows != 0, record.rows,
                      record.readProblem, tableFound);
    record.rowsFrom = u"this record's own read of the database (the list in the window was not reloaded)";
    record.after = TakeEvidenceSnapshot(record.databasePath);
    // The cursor is restored before any message box can appear.
    platform::RestoreCursor(cursor);
    if (!tableFound) {
        const std::u16string message = u"Cannot read the cache database \"" + record.databasePath + u"\": " +
                                       record.readProblem + u". No record was written.";
        MessageBoxW(main.window, WZ(message).c_str(), W(kProgramName), MB_OK | MB_ICONWARNING);
        return;
    }
    int error = 0;
    if (!WriteEvidenceRecord(path, record, error)) ShowErrorBox(error, main.window, path);
}

void SaveSelectedItems(MainWindow& main) {
    std::int32_t index = main.app.options.saveFilterIndex;
    char16_t path[limits::kPathChars] = {};
    if (!ChooseSaveFile(main.window, path, index)) return;
    // The chosen filter is kept even when the path is refused below.
    main.app.options.saveFilterIndex = index;
    // An index outside the formats (a custom filter) writes the first format.
    const ReportFormat format =
        index >= 1 && index <= kReportFormatCount ? ReportFormat(index) : ReportFormat::TextFile;
    // Example: index 2 gives ReportFormat(2); 0, or an index above kReportFormatCount, gives
    // TextFile.
    if (RefuseEvidenceOutput(main, path)) return;
    RunReport(main.app.list, main.window, path, format, false, true, main.app.options.neutraliseFormulas != 0);
}

int CopyFileToClipboard(const char16_t* path) {
    // Emptied first, so a failure below leaves no text on the clipboard.
    EmptyClipboard();
    HANDLE file = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    int error = 0;
    if (file == INVALID_HANDLE_VALUE) {
        error = int(GetLastError());
    } else {
        LARGE_INTEGER size{};
        // Files larger than 0x7FFFFFF0 bytes are refused with ERROR_NOT_ENOUGH_MEMORY. If
        // GetFileSizeEx fails, size stays 0 and the system error is used.
        if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFF0) {
            error = size.QuadPart > 0x7FFFFFF0 ? ERROR_NOT_ENOUGH_MEMORY : int(GetLastError());
        } else {
            const DWORD bytes = DWORD(size.QuadPart);
            // The clipboard takes only movable blocks.
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, SIZE_T(bytes) + 2);
            auto* data = block ? static_cast<unsigned char*>(GlobalLock(block)) : nullptr;
            DWORD read = 0;
            // A short read also fails. It may leave no system error, so ERROR_READ_FAULT stands
            // in.
            if (!data || !ReadFile(file, data, bytes, &read, nullptr) || read != bytes) {
                error = int(GetLastError());
                if (error == 0) error = ERROR_READ_FAULT;
                if (data) GlobalUnlock(block);
                if (block) GlobalFree(block);
            } else {
                // Example: 7 bytes gives end 6, so the odd trailing byte is overwritten; 8 bytes
                // gives zeros at 8 and 9, inside the two extra bytes.
                const DWORD end = bytes & ~DWORD(1);   // a UTF-16 unit boundary
                data[end] = 0;
                data[end + 1] = 0;
                GlobalUnlock(block);
                // Once SetClipboardData succeeds, the clipboard owns the block, so it is freed
                // only on failure.
                if (!SetClipboardData(CF_UNICODETEXT, block)) {
                    error = int(GetLastError());
                    GlobalFree(block);
                }
            }
        }
        CloseHandle(file);
    }
    CloseClipboard();
    return error;
}

void CopySelectedItems(MainWindow& main) {
    wchar_t folder[MAX_PATH] = L"";
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    // An empty temp path, or one too long for the buffer, falls back to the Windows directory.
    if (length == 0 || length >= MAX_PATH) GetWindowsDirectoryW(folder, MAX_PATH);
    wchar_t file[MAX_PATH] = L"";
    // With 0 as the unique number, GetTempFileNameW also creates the empty file, which every later
    // path deletes.
    if (!GetTempFileNameW(folder, L"cp", 0, file)) {
        ShowErrorBox(0, main.window);
        return;
    }
    if (!RunReport(main.app.list, main.window, U(file), ReportFormat::TabDelimited, true, true,
                   main.app.options.neutraliseFormulas != 0)) {
        DeleteFileW(file);
        return;
    }
    // When the clipboard cannot be opened, the error comes from GetLastError.
    const int error = OpenClipboard(main.window) ? CopyFileToClipboard(U(file)) : int(GetLastError());
    if (error != 0) ShowErrorBox(error, main.window);
    DeleteFileW(file);
}

void MakeHtmlReport(MainWindow& main, bool selectedOnly) {
    // An empty reportPath passes this check and is caught by the next one.
    if (RefuseEvidenceOutput(main, main.reportPath)) return;
    // No folder gave a path the shell can open (MainWindow::reportPath).
    if (!main.reportPath[0]) {
        ShowErrorBox(ERROR_FILENAME_EXCED_RANGE, main.window);
        return;
    }
    if (!RunReport(main.app.list, main.window, main.reportPath, ReportFormat::HtmlHorizontal, false, selectedOnly))
        return;
    // Opening goes through the shellOpener seam.
    if (main.reportPath[0]) MainWindow::shellOpener(main.window, main.reportPath);
}
