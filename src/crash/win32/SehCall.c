/* The program's one frame-based exception scope (see SehCall.h). Written in
 * C so that no C++ exception handler competes for the function's unwind data. */
#include "crash/win32/SehCall.h"

#include <excpt.h>

/* One record per active SehCall, in SehCall's own frame, linked from the
 * innermost outwards. The system asks the innermost scope first; a scope
 * either handles the exception or (for a C++ exception) drops its record
 * before answering, so the innermost record is always the one to use. */
typedef struct SehRecord {
    struct SehRecord* outer;
    SehObserver observer;
    void* observerContext;
    volatile LONG caught;
    volatile DWORD code;
} SehRecord;

static SehRecord* volatile innermost = 0;

LONG DrovemarkSehScopeFilter(EXCEPTION_POINTERS* info, void* establisherFrame);

/* The codes GCC raises for C++ exceptions: a throw, and its unwinding phases. */
static int IsCppException(DWORD code) {
    return code == 0x20474343 || code == 0x21474343 || code == 0x22474343;
}

LONG DrovemarkSehScopeFilter(EXCEPTION_POINTERS* info, void* establisherFrame) {
    (void)establisherFrame;
    SehRecord* record = innermost;
    if (!record) return EXCEPTION_CONTINUE_SEARCH;  /* cannot happen: the scope is only entered with a record */
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (record->observer) record->observer(info, record->observerContext);
    if (IsCppException(code)) {
        /* Only GCC's own unwinder can unwind a C++ exception (it runs the
         * destructors on the way); it will take this frame away without
         * returning through it, so its record goes now. */
        innermost = record->outer;
        return EXCEPTION_CONTINUE_SEARCH;
    }
    record->code = code;
    record->caught = 1;
    return EXCEPTION_EXECUTE_HANDLER;
}

__attribute__((noinline, noclone)) int SehCall(SehCallee call, void* context, SehObserver observer,
                                               void* observerContext, DWORD* code) {
    SehRecord record;
    record.outer = innermost;
    record.observer = observer;
    record.observerContext = observerContext;
    record.caught = 0;
    record.code = 0;
    innermost = &record;
    __asm__ __volatile__("" ::: "memory");

    __try1(DrovemarkSehScopeFilter)
    __asm__ __volatile__("" ::: "memory");
    call(context);
    __asm__ __volatile__("" ::: "memory");
    __except1
    /* Reached both ways: straight on, or by the unwind after the filter chose
     * this handler. Nothing may be assumed kept in registers across the
     * label, hence the barrier and the volatile fields. */
    __asm__ __volatile__("" ::: "memory");

    innermost = record.outer;
    if (record.caught) {
        if (code) *code = record.code;
        return 0;
    }
    return 1;
}
