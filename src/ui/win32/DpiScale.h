#pragma once
// Pixel sizes at the DPI a window is shown at. The program's sizes (status
// bar parts, toolbar and header images, column widths, the window's size)
// are given for 96 DPI, where they are used as they are; at 144 DPI (150 %)
// each is one and a half times as large.

#include <windows.h>

// The DPI of `window`: the window's own (GetDpiForWindow) where the system
// has it, else the screen's logical pixels per inch; 96 when neither tells.
int WindowDpi(HWND window);

// `pixels` at 96 DPI scaled to `dpi`, rounded to the nearest pixel.
int ScaleToDpi(int pixels, int dpi);

// `pixels` at 96 DPI scaled to the DPI of `window`. Every pixel size of the
// program goes through it.
int ScaleForWindow(HWND window, int pixels);

// Test seam: while `dpi` is above 0, WindowDpi answers it for every window,
// as on a screen of that DPI; 0 puts the real lookup back.
void SetDpiForTest(int dpi);
