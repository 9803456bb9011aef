/*
 * Defines the single global find-dialog handle, which stays null until a dialog opens.
 */
#include "window/win32/FindDialogHandle.h"

HWND findDialog = nullptr;
