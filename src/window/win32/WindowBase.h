#pragma once
// WindowBase: base of the program's top-level windows (the main window).
//
// The window class is registered with SharedWindowProc
// (window/win32/WindowProcedures.h) and the object is passed as the creation
// parameter of CreateWindowExW; from WM_CREATE to WM_DESTROY every message of
// the window reaches WindowProc below, inside the exception guard.

#include <windows.h>

#include "Limits.h"

class WindowBase {
public:
    WindowBase() = default;
    // Unbinds the object, so a window that outlives it reaches no dead object.
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // Slot 0. Default: the platform's default window procedure of the window.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    wchar_t className[limits::kClassNameChars] = {};  // also the window class name
    HICON icon = nullptr;                             // the window class's icon
    HWND window = nullptr;                            // set at WM_CREATE
};
