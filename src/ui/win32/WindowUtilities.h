#pragma once
// Small window utilities shared by the main window and the dialogs. They take
// and return plain platform handles; texts are the program's UTF-16 text.

#include <windows.h>

// Centres `window` on the screen (not on its owner): the full-screen client
// size of the system, or the screen's resolution when that reads 0; a
// window larger than the screen goes to 0, 0.
void CenterWindow(HWND window);

// Opens `target` (a file or an address) with its default program. True when
// the shell accepted it.
bool OpenWithShell(HWND owner, const char16_t* target);

// A bold font (weight 700, the default character set) of `face` with a cell
// height of `height` logical units, underlined when asked. The caller deletes it.
HFONT CreateBoldFont(const char16_t* face, int height, bool underline);

// Turns on file-system auto-completion with forced suggestions in an edit
// control, when the system has the function for it; silently nothing otherwise.
void EnableAutoComplete(HWND edit);

// The system's folder browser with status text: `path` (kPathChars characters)
// preselects a folder unless it is a network path ("\\..."), and receives the
// chosen folder. False, with `path` unchanged, when cancelled or when the
// choice has no file-system path.
bool BrowseForFolder(HWND owner, const char16_t* title, char16_t* path);
// The browser's callback, exposed for tests: preselects the path that `data`
// points to when the browser starts, and shows the selected folder's path as
// status text whenever the selection changes.
int CALLBACK BrowseForFolderCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data);

// Lays `window` out right to left when the language file asks for it (its
// "rtl" value), otherwise does nothing. Flag 2: every descendant control gets
// the right-to-left layout style; flag 1: every descendant moves to its
// mirrored horizontal position in its parent (size, z-order and vertical
// position kept); then the window itself gets the right-to-left layout style.
// Dialogs are mirrored with flags 3 after WM_INITDIALOG, the main window with 0.
void MirrorForRtl(HWND window, int flags);
