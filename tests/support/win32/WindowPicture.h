#pragma once
// Pictures of one window for tests to check and for people to look at. The
// window and its children are painted first, at once, and the picture is
// read from the window's own device context: it shows that window, not
// whatever else is on the shared screen, and needs no wait for an idle paint.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace guitest {

struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;   // 32-bit rows, bottom row first (a BMP's order)

    // How many different colours the picture holds, counting no further than `limit`.
    std::size_t ColourCount(std::size_t limit) const;
};

// The whole window, frame included; an empty picture when it cannot be drawn.
WindowPicture CaptureWindow(HWND window);

// Writes the picture as a 32-bit BMP file; false when the file cannot be written.
bool WriteBmp(const std::filesystem::path& path, const WindowPicture& picture);

}  // namespace guitest
