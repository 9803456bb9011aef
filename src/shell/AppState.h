#pragma once
// AppState: what the program holds for the whole run. It exists in every
// run, also in those that never open a window (the command-line export): it
// owns the options record and the cache item list, keeps the window
// placement that the settings exchange loads and saves, and refers to the
// command line. The Windows build's main window shows it and sets `window`
// to its own handle; in the POSIX build `window` is never set.

#include <cstdint>

#include "cachelist/CacheItemList.h"
#include "platform/WindowHandles.h"
#include "settings/AppOptions.h"
#include "platform/WindowPlacement.h"

class CommandLine;

class AppState {
public:
    explicit AppState(CommandLine& commandLine);
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Releases the item list's records and storage (what the window's
    // destruction does; the command-line export does it when it is done).
    void ReleaseList();

    WindowPlacementRecord placement = {};
    std::int32_t noSaveLoad = 0;      // "/nosaveload": settings neither read nor written
    AppOptions options;
    CacheItemList list;
    CommandLine& commandLine;
    platform::WindowHandle window = nullptr;
};
