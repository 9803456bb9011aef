#pragma once
// The main window's placement and the primary screen's size. Windows:
// GetWindowPlacement / SetWindowPlacement / GetSystemMetrics. POSIX has no
// windows: reading leaves the record as it is, writing does nothing and the
// screen has size 0 x 0.

#include <cstdint>

#include "platform/WindowHandles.h"
#include "platform/WindowPlacement.h"

namespace platform {

void ReadWindowPlacement(WindowHandle window, WindowPlacementRecord& record);
void WriteWindowPlacement(WindowHandle window, const WindowPlacementRecord& record);
void PrimaryScreenSize(std::int32_t& width, std::int32_t& height);

}  // namespace platform
