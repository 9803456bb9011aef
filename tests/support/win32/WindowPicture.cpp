/*
 * Captures a window into a 32-bit, bottom-up pixel buffer and writes such buffers out as BMP
 * files. CaptureWindow repaints the window at once and copies its window device context into a DIB
 * section. It flushes GDI before reading the bits. WriteBmp writes the two headers, then the
 * pixels unchanged, so a capture maps straight onto a file.
 */
#include "support/win32/WindowPicture.h"

#include <cstdio>
#include <set>

namespace guitest {

std::size_t WindowPicture::ColourCount(std::size_t limit) const {
    std::set<std::uint32_t> colours;
    for (std::uint32_t p : pixels) {
        // The top byte is masked off, so pixels that differ only there count as one colour.
        colours.insert(p & 0xFFFFFF);
        // The count stops once it reaches limit. With limit 0 it still inserts the first pixel and
        // returns 1.
        if (colours.size() >= limit) break;
    }
    return colours.size();
}

WindowPicture CaptureWindow(HWND window) {
    WindowPicture picture;
    RECT r;
    // A failed or empty window rectangle returns the empty picture, with width and height 0 and no
    // pixels.
    if (!GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top) return picture;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Every part of the window is painted now, not at some later idle time.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC source = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes the section bottom-up, which is the row order WindowPicture keeps.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
            // Makes sure the copy has reached the section before its bits are read through the
            // pointer.
            GdiFlush();
            const auto* first = static_cast<const std::uint32_t*>(bits);
            picture.pixels.assign(first, first + std::size_t(width) * std::size_t(height));
            picture.width = width;
            picture.height = height;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, source);
    return picture;
}

bool WriteBmp(const std::filesystem::path& path, const WindowPicture& picture) {
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = DWORD(file.bfOffBits + picture.pixels.size() * 4);
    FILE* f = _wfopen(path.wstring().c_str(), L"wb");
    if (!f) return false;
    bool ok = fwrite(&file, sizeof file, 1, f) == 1 && fwrite(&header, sizeof header, 1, f) == 1 &&
              fwrite(picture.pixels.data(), 4, picture.pixels.size(), f) == picture.pixels.size();
    // The file is closed even after a failed write, and both the writes and the close must
    // succeed.
    ok = fclose(f) == 0 && ok;
    return ok;
}

}  // namespace guitest
