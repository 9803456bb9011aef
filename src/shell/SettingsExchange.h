#pragma once
// The one sequence that loads or saves every setting of the program: the
// options record, the main window's placement, and the list's column layout
// and sort key, all in section "General" of the settings file.

#include <cstdint>
#include <string>

class ConfigStore;
class AppState;
struct AppOptions;

// Loads (writing 0) or saves (writing 1) all settings of `app` in the
// settings file of this system; nothing when its noSaveLoad flag is set.
void ExchangeConfiguration(AppState& app, std::int32_t writing);
// The same with the settings file `fileName`. A save writes a new file beside
// it ("<fileName>.saving") and renames that over `fileName` once every key is
// written, so the file holds exactly the keys of this save, and a save that
// fails leaves the previous file untouched: false then. A load is always true.
bool ExchangeConfigurationFile(AppState& app, std::int32_t writing, const std::u16string& fileName);
// The ten option keys, in the order of the file.
void ExchangeOptions(ConfigStore& store, AppOptions& options);
// Why the settings file or the language file cannot be used, in words that
// name it; empty when both can. The profile functions of a system may take
// no path of its length (platform/Profile.h: on Windows one of MAX_PATH
// characters or more, in any form): such a file is never read or written,
// and the run says so rather than go on as if it held nothing. The settings
// file counts when it exists or, with `settingsWritten`, when the run would
// write it (through "<file>.saving"); the language file when it exists.
// `settingsRefused` (when given) tells whether the settings file is the one.
std::u16string UnreachableProfileFiles(bool settingsWritten, bool* settingsRefused = nullptr);
// "WinPos": the window's placement record (44 bytes); loading puts a
// plausible placement on the window.
void ExchangeWindowPlacement(ConfigStore& store, AppState& app);
// Puts the loaded placement on the window when it is plausible for the
// primary screen; nothing without a window.
void ApplyWindowPlacement(AppState& app);
