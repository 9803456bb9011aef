#pragma once
// The windowed run's message loop and the modeless find dialog it serves.

#include <windows.h>

#include "window/win32/FindDialogHandle.h"   // findDialog, the loop's first stop

// Runs until WM_QUIT: each message goes to the find dialog's keyboard
// handling, else to the accelerators of `mainWindow`, else to the main
// window's dialog-style navigation (Tab and Shift+Tab between the toolbar and
// the list), else it is translated and dispatched. Returns the quit code.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);
