#pragma once
/* SehCall: runs a function inside a frame-based structured exception handler.
 *
 * MinGW has no __try/__except. On x64 its <excpt.h> offers __try1/__except1,
 * which put a scope into the function's unwind data for the system's
 * __C_specific_handler; their assembler labels are fixed, so they can appear
 * once per translation unit. SehCall.c is that one use, and all of the
 * program's guarding goes through SehCall.
 *
 * SehCall(call, context, observer, observerContext, code):
 *   - runs call(context) and returns 1 when it returns normally;
 *   - when an exception leaves it (a processor fault, RaiseException),
 *     observer(info, observerContext) runs first, while the faulting frames
 *     still exist (exception record and context valid, nothing unwound yet);
 *     then the frames between are unwound and SehCall returns 0 with the
 *     exception code in *code (when code is not null);
 *   - a C++ exception is shown to the observer the same way but then passes
 *     on: only GCC's own unwinder can unwind it (running the destructors),
 *     so the caller of SehCall catches it (GuardedCall does).
 * Calls nest; the innermost SehCall on the stack answers. */

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*SehCallee)(void* context);
typedef void (*SehObserver)(EXCEPTION_POINTERS* info, void* observerContext);

int SehCall(SehCallee call, void* context, SehObserver observer, void* observerContext, DWORD* code);

#ifdef __cplusplus
}
#endif
