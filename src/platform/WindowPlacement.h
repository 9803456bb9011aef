#pragma once
// The main window's placement as the settings file keeps it under "WinPos":
// the platform's 44-byte window-placement record, little-endian, fields in
// this order. The same record exists in both builds; only the Windows build
// has a window to read it from or put it on.

#include <cstdint>

struct WindowPlacementRecord {
    std::uint32_t length;      // 44
    std::uint32_t flags;
    std::uint32_t showCommand; // 3 = shown maximized
    std::int32_t minX, minY;
    std::int32_t maxX, maxY;
    std::int32_t left, top, right, bottom;   // the normal rectangle
};
static_assert(sizeof(WindowPlacementRecord) == 44, "the settings file stores 44 bytes");

constexpr std::uint32_t kShowMaximized = 3;
constexpr std::uint32_t kShowDefault = 10;

// Whether a loaded placement may be put on the window, given the primary
// screen's size: a normal rectangle wider and taller than 20 pixels, not
// pushed off to the left or above the screen, starting inside it, and a
// show state other than 0.
bool IsPlacementPlausible(const WindowPlacementRecord& record, std::int32_t screenWidth, std::int32_t screenHeight);
