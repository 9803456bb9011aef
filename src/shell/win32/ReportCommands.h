#pragma once
// The window's save, copy and HTML report commands over the rows of the list.

#include <windows.h>

#include <cstdint>
#include <string_view>

class MainWindow;

// Whether `path` is part of the cache the window has loaded (its evidence,
// cache/EvidenceSet.h): then a warning names it, and the command writes
// nothing. False for an empty path.
bool RefuseEvidenceOutput(MainWindow& main, std::u16string_view path);

// Save Selected Items: the save dialog, then the selected rows in the chosen
// filter's format (whatever extension was typed), with the byte-order mark
// for the UTF-16 formats. The chosen filter is kept in saveFilterIndex.
void SaveSelectedItems(MainWindow& main);

// The save dialog owned by `owner`: `path` (260 characters) receives the
// chosen file; `filterIndex` gives the filter shown first (0: the first) and
// receives the chosen one. False, with nothing changed, when cancelled.
bool ChooseSaveFile(HWND owner, char16_t* path, std::int32_t& filterIndex);

// Save Evidence Record: the save dialog for a text file, then the record of
// the loaded database's evidence (report/EvidenceRecord.h): its files before,
// a read of the database of its own that counts the rows by source and
// leaves the list as it is, its files after. An output that is part of the
// evidence is refused; a database whose table cannot be read gives a message
// and no record; a file that cannot be written, the system's error.
void SaveEvidenceRecordOfCache(MainWindow& main);

// Copy Selected Items: the selected rows, tab-delimited with the title line,
// as Unicode text on the clipboard, written through a temporary file that is
// deleted afterwards. An error is shown; the clipboard then holds no text.
void CopySelectedItems(MainWindow& main);

// Puts the UTF-16 text of the file at `path` on the open clipboard (emptied
// first). The system's error code, 0 when the text was placed.
int CopyFileToClipboard(const char16_t* path);

// HTML Report: all rows, or the selected ones, in the horizontal layout into
// the window's report file, which the user's browser is then asked to open.
void MakeHtmlReport(MainWindow& main, bool selectedOnly);
