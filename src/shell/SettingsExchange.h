#pragma once
// The one sequence that loads or saves every setting of the program: the
// options record, the main window's placement, and the list's column layout
// and sort key, all in section "General" of the settings file.

#include <cstdint>

class ConfigStore;
class AppState;
struct AppOptions;

// Loads (writing 0) or saves (writing 1) all settings of `app`;
// nothing when its noSaveLoad flag is set. A save first creates the file
// anew, so it holds exactly the keys of this save.
void ExchangeConfiguration(AppState& app, std::int32_t writing);
// The ten option keys, in the order of the file.
void ExchangeOptions(ConfigStore& store, AppOptions& options);
// "WinPos": the window's placement record (44 bytes); loading puts a
// plausible placement on the window.
void ExchangeWindowPlacement(ConfigStore& store, AppState& app);
// Puts the loaded placement on the window when it is plausible for the
// primary screen; nothing without a window.
void ApplyWindowPlacement(AppState& app);
