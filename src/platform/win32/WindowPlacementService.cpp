/*
 * Copies window placement between a stored record and a window as raw bytes, which relies on the
 * record having the size of WINDOWPLACEMENT. Also reads the primary screen's size in pixels.
 */
#include "platform/WindowPlacementService.h"

#include <windows.h>

#include <cstring>

static_assert(sizeof(WINDOWPLACEMENT) == sizeof(WindowPlacementRecord), "the stored record is WINDOWPLACEMENT");

namespace platform {

void ReadWindowPlacement(WindowHandle window, WindowPlacementRecord& record) {
    WINDOWPLACEMENT wp;
    std::memcpy(&wp, &record, sizeof wp);
    // GetWindowPlacement needs the length field set to the structure's size; if the call fails,
    // the record is left as it was.
    wp.length = sizeof wp;
    if (GetWindowPlacement(static_cast<HWND>(window), &wp)) std::memcpy(&record, &wp, sizeof wp);
}

void WriteWindowPlacement(WindowHandle window, const WindowPlacementRecord& record) {
    WINDOWPLACEMENT wp;
    std::memcpy(&wp, &record, sizeof wp);
    SetWindowPlacement(static_cast<HWND>(window), &wp);
}

void PrimaryScreenSize(std::int32_t& width, std::int32_t& height) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

}  // namespace platform
