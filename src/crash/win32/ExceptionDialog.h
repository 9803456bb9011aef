#pragma once
// The exception dialog (template IDD_EXCEPTION): the report of a fault that
// the exception guard caught, with the buttons Copy Exception, Continue and
// Terminate Application. It is a plain dialog procedure without an object
// and without the dialog layer, so it is never translated.

#include <windows.h>

#include <string>

// One process-wide copy of the last fault, overwritten at every fault.
struct ExceptionSnapshot {
    EXCEPTION_RECORD record;
    CONTEXT context;
};
extern ExceptionSnapshot exceptionSnapshot;

constexpr int kChoiceContinue = 1;    // the dialog's "Continue" (IDOK)
constexpr int kChoiceTerminate = 2;   // "Terminate Application", Escape, the close box (IDCANCEL)

// 1 while the exception dialog is up.
extern volatile LONG dialogShowing;
// The result of the last exception dialog.
extern volatile LONG lastChoice;

// Called by the guard while the fault's frames still exist. Unless a dialog is
// already up (a fault raised while it shows is answered with the earlier
// choice), copies the fault into exceptionSnapshot, shows the dialog modally
// owned by `owner` and keeps its result in lastChoice. A dialog that cannot be
// created leaves a result other than kChoiceTerminate, so the program goes on.
// Returns the filter answer for the guard: always EXCEPTION_EXECUTE_HANDLER.
LONG ShowExceptionDialog(EXCEPTION_POINTERS* info, HWND owner);

// The report for the snapshot: the module holding the fault address (or
// "{Unknown}"), the registers and 128 bytes read at the stack pointer and at
// the instruction pointer (empty when they cannot be read).
std::u16string BuildExceptionReport(const ExceptionSnapshot& snapshot);

INT_PTR CALLBACK ExceptionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
