#include "crash/win32/ExceptionGuard.h"

#include "crash/win32/ExceptionDialog.h"
#include "crash/win32/SehCall.h"

namespace {
void ShowDialogForFault(EXCEPTION_POINTERS* info, void* owner) { ShowExceptionDialog(info, static_cast<HWND>(owner)); }
}  // namespace

bool GuardedCall(HWND owner, void (*call)(void*), void* context) {
    DWORD code = 0;
    bool returned = false;
    try {
        returned = SehCall(call, context, ShowDialogForFault, owner, &code) != 0;
    } catch (...) {
        // A C++ exception: SehCall has shown the dialog while it was raised,
        // and GCC's unwinder has brought it here.
        returned = false;
    }
    if (returned) return true;
    if (lastChoice == kChoiceTerminate) ExitProcess(1);
    return false;
}
