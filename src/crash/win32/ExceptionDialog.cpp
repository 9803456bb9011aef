/*
 * Shows a fault caught by the guard. ShowExceptionDialog copies the exception record and context
 * into the global exceptionSnapshot, then runs the modal dialog, whose WM_INITDIALOG builds the
 * report from that snapshot. BuildExceptionReport reads the registers from the context, dumps
 * memory at RSP and RIP, and looks up the faulting module. dialogShowing keeps a second fault from
 * opening another dialog, and lastChoice carries the pressed button back to the guard.
 */
#include "crash/win32/ExceptionDialog.h"

#include "crash/ExceptionReport.h"
#include "crash/win32/ModuleLookup.h"
#include "platform/win32/WideCast.h"
#include "resources/resource.h"
#include "ui/win32/WindowUtilities.h"

ExceptionSnapshot exceptionSnapshot;
volatile LONG dialogShowing = 0;
volatile LONG lastChoice = 0;

namespace {

// 128 bytes of our own process at `address` into `text`, or an empty text
// when they cannot all be read.
std::u16string DumpAt(DWORD64 address, int group) {
    unsigned char bytes[limits::kExceptionDumpBytes];
    SIZE_T read = 0;
    // A short read counts as failure, so a dump is either all of its bytes or empty, never partly
    // filled.
    if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), bytes, sizeof(bytes), &read) ||
        read != sizeof(bytes))
        return std::u16string();
    return FormatHexBytes(bytes, group);
}

}  // namespace

std::u16string BuildExceptionReport(const ExceptionSnapshot& snapshot) {
    const CONTEXT& c = snapshot.context;
    ExceptionReportData data;
    data.code = snapshot.record.ExceptionCode;
    data.address = reinterpret_cast<std::uintptr_t>(snapshot.record.ExceptionAddress);
    // This is set first, so a missing route or a failed lookup leaves "{Unknown}".
    data.moduleName = u"{Unknown}";
    const std::uint64_t registers[9] = {c.Rax, c.Rbx, c.Rcx, c.Rdx, c.Rsi, c.Rdi, c.Rbp, c.Rsp, c.Rip};
    for (int r = 0; r < 9; ++r) data.registers[r] = registers[r];
    data.stackText = DumpAt(c.Rsp, 4);
    data.codeText = DumpAt(c.Rip, 0);
    if (AvailableModuleRoute() != ModuleRoute::None) {
        static ModuleRecord module;   // not on the stack: a fault may have left little of it
        if (FindModuleOfAddress(GetCurrentProcessId(), snapshot.record.ExceptionAddress, module))
            data.moduleName = FileNamePart(U(module.path));
    }
    return FormatExceptionReport(data);
}

// Returns 0 for every message. For WM_INITDIALOG, that keeps the focus on the report where
// SetFocus put it, instead of moving it to the default control.
INT_PTR CALLBACK ExceptionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            CenterWindow(dialog);
            const std::u16string report = BuildExceptionReport(exceptionSnapshot);
            SetDlgItemTextW(dialog, IDC_EXC_REPORT, W(report.c_str()));
            SetFocus(GetDlgItem(dialog, IDC_EXC_REPORT));
            break;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) != 0) break;
            switch (LOWORD(wParam)) {
                case IDC_EXC_CONTINUE:
                case IDC_EXC_TERMINATE:
                    EndDialog(dialog, LOWORD(wParam));
                    break;
                case IDC_EXC_COPY: {
                    HWND report = GetDlgItem(dialog, IDC_EXC_REPORT);
                    // Selects the whole report, copies it to the clipboard, then collapses the
                    // selection back to the start.
                    SendMessageW(report, EM_SETSEL, 0, 65535);
                    SendMessageW(report, WM_COPY, 0, 0);
                    SendMessageW(report, EM_SETSEL, 0, 0);
                    break;
                }
            }
            break;
    }
    return 0;
}

LONG ShowExceptionDialog(EXCEPTION_POINTERS* info, HWND owner) {
    if (dialogShowing) return EXCEPTION_EXECUTE_HANDLER;
    exceptionSnapshot.record = *info->ExceptionRecord;
    exceptionSnapshot.context = *info->ContextRecord;
    // The flag is set only after the snapshot is filled and cleared only after the dialog closes,
    // so a fault raised while the dialog is up takes the early return above.
    dialogShowing = 1;
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_EXCEPTION), owner,
                                           ExceptionDialogProc, 0);
    dialogShowing = 0;
    // When the dialog cannot be created, DialogBoxParamW returns -1. That value is not
    // kChoiceTerminate, so the guard lets the program go on.
    lastChoice = LONG(result);
    return EXCEPTION_EXECUTE_HANDLER;
}
