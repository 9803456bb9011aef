#pragma once
// GuardedCall: the exception guard around every call of a window's or a
// dialog's handler (window/win32/WindowProcedures.cpp).
//
// When an exception leaves the handler (an access violation, a division by
// zero, any raised exception, a C++ exception), the exception dialog is shown
// at once, while the faulting frames still exist, owned by the faulting
// window (ShowExceptionDialog). After it closes, the frames of the handler
// are unwound (a C++ exception's by GCC's unwinder, which runs their
// destructors; after a processor fault or any other raised exception no
// destructor of any unwound frame runs, since GCC's frames clean up only for
// its own exceptions: what such a handler holds must be owned outside it, or
// the fault caught around the work itself, as the main window's load does)
// and:
//   - when the user chose "Terminate Application", the process ends at once
//     with exit code 1: nothing is saved, nothing is cleaned up;
//   - otherwise GuardedCall returns false, the message counts as handled with
//     result 0 and the program goes on with the next message. Whatever the
//     handler had done before the fault stays done.
// Faults outside message handling (the command-line export) are not guarded.
//
// The guard is a frame-based scope (crash/win32/SehCall.h), so it catches the
// fault in the innermost guarded handler even when handlers nest (a handler
// that sends a message to another window).

#include <windows.h>

// Runs call(context) inside the guard; true when it returned normally.
bool GuardedCall(HWND owner, void (*call)(void*), void* context);

// The same for any callable object.
template <typename F>
bool GuardedCall(HWND owner, F& function) {
    return GuardedCall(owner, [](void* f) { (*static_cast<F*>(f))(); }, &function);
}
