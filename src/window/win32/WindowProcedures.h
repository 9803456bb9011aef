#pragma once
// The shared window and dialog procedures, and the two handle maps that lead
// them from a handle to its object.
//
// Lifecycle of a binding:
//   Windows (WindowMap). Bound at WM_CREATE, from the object passed as the
//   creation parameter; its `window` is set then. Messages before WM_CREATE
//   (WM_GETMINMAXINFO, WM_NCCREATE, ...) find no object and go to the default
//   window procedure. Unbound right after the object has handled WM_DESTROY,
//   also when a fault cut that handler short (the guard returns normally to
//   the procedure after the exception dialog's Continue), so WM_NCDESTROY and
//   anything later never reach the object. The object's destructor unbinds
//   too, for a window that outlives its object.
//   Dialogs (DialogMap). Translated, then bound at WM_INITDIALOG from the
//   object passed as the creation parameter; its `dialog` is set then.
//   Messages before WM_INITDIALOG (WM_SETFONT, ...) return 0. The binding
//   lasts until the object is destroyed (after the modal run returns), so
//   the dialog's own WM_DESTROY still reaches it.
//   A second creation with the same object replaces its earlier binding.
//
// Every call into an object runs inside the exception guard
// (crash/win32/ExceptionGuard.h); a faulting handler's message gets result 0.

#include <windows.h>

#include "window/HandleMap.h"

HandleMap& WindowMap();
HandleMap& DialogMap();

// Registered with every window class of the program.
LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Passed to every dialog creation of the program (except the exception dialog).
INT_PTR CALLBACK SharedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
