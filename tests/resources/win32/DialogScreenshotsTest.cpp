// Shows every dialog template once and keeps a picture of it in
// <build>/artifacts/dialog_<id>.bmp, for a person to look at. The test checks
// that something was drawn (the picture is not one flat colour) and that
// every dialog fits on the screen.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"

namespace {

INT_PTR CALLBACK ShowsOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void Pump(DWORD milliseconds) {
    DWORD until = GetTickCount() + milliseconds;
    MSG msg;
    while (GetTickCount() < until) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// The window's pixels as 32-bit rows, bottom row first (a BMP's order).
std::vector<std::uint32_t> Capture(HWND window, int& width, int& height) {
    RECT r;
    GetWindowRect(window, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<std::uint32_t> pixels(static_cast<std::uint32_t*>(bits),
                                      static_cast<std::uint32_t*>(bits) + std::size_t(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

void WriteBmp(const std::filesystem::path& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = DWORD(file.bfOffBits + pixels.size() * 4);
    FILE* f = _wfopen(path.wstring().c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    fwrite(&file, sizeof file, 1, f);
    fwrite(&header, sizeof header, 1, f);
    fwrite(pixels.data(), 4, pixels.size(), f);
    fclose(f);
}

}  // namespace

TEST(DialogScreenshots, EveryTemplateIsDrawnOnScreen) {
    const int templates[] = {IDD_PROPERTIES, IDD_EXCEPTION, IDD_COPY_FILES, IDD_ADVANCED_OPTIONS, IDD_ABOUT,
                             IDD_COLUMN_SETTINGS};
    std::filesystem::create_directories("artifacts");
    for (int id : templates) {
        HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr, ShowsOnly, 0);
        ASSERT_NE(dialog, nullptr) << id;
        SetWindowPos(dialog, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(dialog);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(800);
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels = Capture(dialog, width, height);
        EXPECT_LT(width, GetSystemMetrics(SM_CXSCREEN)) << id;
        EXPECT_LT(height, GetSystemMetrics(SM_CYSCREEN)) << id;
        std::set<std::uint32_t> colours;
        for (std::uint32_t p : pixels) {
            colours.insert(p & 0xFFFFFF);
            if (colours.size() > 8) break;
        }
        EXPECT_GT(colours.size(), 8u) << "dialog " << id << " looks empty";
        WriteBmp(std::filesystem::path("artifacts") / ("dialog_" + std::to_string(id) + ".bmp"), pixels, width, height);
        DestroyWindow(dialog);
    }
}
