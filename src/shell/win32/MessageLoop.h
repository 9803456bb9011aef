#pragma once
// The windowed run's message loop and the modeless find dialog it serves.

#include <windows.h>

// The open find dialog, or null. The find command sets it when it opens the
// dialog; the main window clears it when the dialog closes. The loop gives it
// the first look at every message.
extern HWND findDialog;

// Runs until WM_QUIT: each message goes to the find dialog's keyboard
// handling, else to the accelerators of `mainWindow`, else to the main
// window's dialog-style navigation (Tab and Shift+Tab between the toolbar and
// the list), else it is translated and dispatched. Returns the quit code.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);
