#pragma once
// MainWindow: the program's state for the whole run. It exists in every run,
// also in those that never open a window (the command-line export): it owns
// the options record and the cache item list, keeps the window placement
// that the settings exchange loads and saves, and refers to the command line.
// The Windows build's frame window works on this object; in the POSIX build
// `window` is never set.

#include <cstdint>

#include "cache/CacheItemList.h"
#include "platform/WindowHandles.h"
#include "settings/AppOptions.h"
#include "settings/WindowPlacement.h"

class CommandLine;

class MainWindow {
public:
    explicit MainWindow(CommandLine& commandLine);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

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
