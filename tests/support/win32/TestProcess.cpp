/*
 * Turns an unhandled fault into one line on stderr, giving the exception code and address, then
 * exits with status 3. It also turns off the system's error boxes.
 */
#include "support/TestProcess.h"

#include <windows.h>

#include <cstdio>

namespace {
LONG WINAPI ReportAndExit(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "unhandled exception %08lX at %p\n",
                 info->ExceptionRecord->ExceptionCode, info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    ExitProcess(3);
}
}  // namespace

void PrepareTestProcess() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(ReportAndExit);
}
