#include "crash/win32/ExceptionGuard.h"

#include "crash/win32/ExceptionDialog.h"
#include "crash/win32/SehCall.h"

namespace {
void ShowDialogForFault(EXCEPTION_POINTERS* info, void* owner) { ShowExceptionDialog(info, static_cast<HWND>(owner)); }
}  // namespace

bool GuardedCall(HWND owner, void (*call)(void*), void* context) {
    DWORD code = 0;
    if (SehCall(call, context, ShowDialogForFault, owner, &code)) return true;
    if (lastChoice == kChoiceTerminate) ExitProcess(1);
    return false;
}
