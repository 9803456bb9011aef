/*
 * Finds a window's DPI and scales 96-DPI sizes to it. A test DPI, when set, wins over the
 * per-window function and the screen's device context.
 */
#include "ui/win32/DpiScale.h"

#include "platform/win32/OptionalFunctions.h"

namespace {
constexpr int kBaseDpi = 96;
int dpiForTest = 0;
}  // namespace

void SetDpiForTest(int dpi) { dpiForTest = dpi > 0 ? dpi : 0; }

int WindowDpi(HWND window) {
    if (dpiForTest > 0) return dpiForTest;
    if (auto dpiForWindow = DpiForWindowApi()) {
        // A null window skips the per-window call and falls back to the screen's value.
        const UINT dpi = window ? dpiForWindow(window) : 0;
        if (dpi > 0) return int(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

// MulDiv rounds: 10 at 144 DPI gives 15; 21 at 120 DPI gives 26.25, so 26.
int ScaleToDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, kBaseDpi); }

int ScaleForWindow(HWND window, int pixels) { return ScaleToDpi(pixels, WindowDpi(window)); }
