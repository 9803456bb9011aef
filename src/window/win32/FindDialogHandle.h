#pragma once
// The handle of the program's one modeless dialog, the system's find dialog.
//
// It lives here, below the item list that opens the dialog and the shell
// whose message loop serves it, so that both can reach it. Null while no find
// dialog is open: the find dialog's owner (itemlist/win32/FindDialog.h) sets it, the main window
// clears it when the dialog tells it is closing, and the message loop gives
// the dialog the first look at every message while it is set.

#include <windows.h>

extern HWND findDialog;
