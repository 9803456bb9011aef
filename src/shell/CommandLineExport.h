#pragma once
// The command-line export: one save switch followed by a file name reads the
// cache database, sorts the items and writes them in that format, without a
// window. With "/nosort" (and no copy of the bodies) nothing needs every row
// at once: the rows are written as they are read (shell/StreamedExport.h).
// The other switches choose the database ("/loadfile"), the sort ("/sort",
// "/nosort") and keep the settings untouched ("/nosaveload" - the export
// reads the settings all the same and never writes them).

#include <cstdint>

class AppState;

// The ReportFormat code of a save switch ("/stext" 1 ... "/sxml" 7, "/sjsonl" 8, "/shar" 9), compared
// ignoring A-Z case; 0 for any other token.
std::int32_t ExportFormatFromSwitch(const char16_t* token);

// Fills options.cacheDbFilename: the "/loadfile" argument, else the
// remembered path, else the default location (which may leave it empty).
// A path is never cut: false, with the path left empty, when the
// "/loadfile" argument is longer than a path can be (limits::kPathChars).
bool ChooseCacheFile(AppState& app);

// Runs the export when the line holds a save switch with a token after it,
// "/copycachefiles" with a folder after it, or "/hashlog" with a file after
// it (or any of them together); false (nothing changed) otherwise. The copy
// also writes its manifest into the folder (cachelist/CacheFileCopy.h).
// "/hashlog" writes the record of the evidence (report/EvidenceRecord.h):
// the cache's files before anything is read and after everything else is
// done, and the rows of the run's read by source - of the export's or the
// copy's read, or, alone, of a read that keeps no row and writes no report.
// Like every output it is refused when part of the cache, and not made when
// the database cannot be read; when the files changed, a warning goes to
// standard error (the exit code does not change: a running browser changes
// them, and the record says how). The copy writes the bodies of all items, in the order
// of the export and the last one first (as the window copies its rows), with
// the saved copy options, and reports on standard error how many were
// written and how many failed, and why. When it ran, `exitCode` is 0 when
// every output was written completely from a readable cache database, and 1
// when an output is part of the cache being read (refused before anything
// is read or written), the output could not be written, the copy's folder
// could not be made, a body could not be copied (the others are), or the
// database could not be read. A database that cannot be opened, or lacks its
// table, makes no output at all; one that fails part-way still gives the
// rows read before. Each reason goes to standard error.
bool RunCommandLineExport(AppState& app, int& exitCode);
