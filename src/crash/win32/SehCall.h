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
 *   - when any exception leaves it (a processor fault, RaiseException, a C++
 *     throw), observer(info, observerContext) runs first, while the faulting
 *     frames still exist (exception record and context valid, nothing unwound
 *     yet); then the frames between are unwound and SehCall returns 0 with
 *     the exception code in *code (when code is not null).
 * SehCall handles every exception, so it never lets one pass to an outer
 * handler; calls nest, and the innermost SehCall on the stack catches. */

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
