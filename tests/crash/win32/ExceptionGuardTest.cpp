// The exception guard and the exception dialog, proven in-process: a handler
// that faults shows the dialog with the fault's report, and Continue keeps
// the program usable; Terminate ends the process with exit code 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "crash/ExceptionReport.h"
#include "crash/win32/ExceptionDialog.h"
#include "crash/win32/ModuleLookup.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/win32/OptionalFunctions.h"
#include "resources/resource.h"
#include "window/win32/FrameWindow.h"
#include "support/win32/GuiTestSupport.h"
#include "window/win32/HandlerDialog.h"

using guitest::WhenShown;
using guitest::Click;
using guitest::FindExceptionDialog;
using guitest::WindowText;

namespace {

// A command id sent as WM_COMMAND to make OnCommand fault. The three WM_APP messages ask for an
// answer of 42, a call to a bad address, and a C++ throw.
constexpr WORD kFaultingCommand = 40099;
constexpr UINT kAnswer = WM_APP + 1;
constexpr UINT kJumpToNowhere = WM_APP + 2;
constexpr UINT kThrow = WM_APP + 3;

// Counts Counted destructions, so a throw out of the handler shows whether its locals were
// unwound.
int destructorsRun = 0;
struct Counted {
    ~Counted() { ++destructorsRun; }
};

// Both are volatile, so the compiler must really read through the null pointer and really call
// address 0x10. The report of that call must show 0x10 and no module.
int* volatile nullTarget = nullptr;
using Code = void (*)();
Code volatile nowhere = reinterpret_cast<Code>(std::uintptr_t(0x10));

// Handles the three test messages itself and hands everything else to Dispatch. The tests'
// WM_COMMAND and DestroyWindow reach OnCommand and OnDestroy that way.
class FaultingFrame : public FrameWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kAnswer) return 42;
        if (message == kJumpToNowhere) nowhere();
        if (message == kThrow) {
            Counted local;
            throw std::runtime_error("left the handler");
        }
        return Dispatch(message, wParam, lParam);
    }
    void OnCommand(UINT, WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) != kFaultingCommand) return;
        ++stepsBeforeFault;                 // done before the fault: stays done
        readValue = *nullTarget;            // a null-pointer read
        // Reaching this would mean execution resumed after the faulting read; the tests expect it
        // to stay 0.
        ++stepsAfterFault;
    }
    void OnDestroy() override {
        // Creates an empty marker file when the handler runs, so the death test can tell whether
        // the window was torn down normally.
        if (!destroyMarker.empty()) std::fclose(std::fopen(destroyMarker.c_str(), "w"));
        // Faults inside WM_DESTROY handling when asked, to prove the window still unbinds.
        if (faultOnDestroy) readValue = *nullTarget;
    }
    bool faultOnDestroy = false;
    int stepsBeforeFault = 0, stepsAfterFault = 0, readValue = 0;
    std::string destroyMarker;
};

// What the exception dialog showed: whether it appeared, its report text, and its owner window.
struct ShownDialog {
    bool found = false;
    std::u16string report;
    HWND owner = nullptr;
};

// Reads the exception dialog when it shows, then presses `button` there.
void AnswerExceptionDialog(ShownDialog& shown, int button) {
    // Set up before the faulting message is sent. The callback runs while the exception dialog is
    // up, reads it, and presses button, which ends that dialog.
    WhenShown(FindExceptionDialog, [&shown, button](HWND dialog) {
        shown.found = true;
        shown.report = WindowText(GetDlgItem(dialog, IDC_EXC_REPORT));
        shown.owner = GetWindow(dialog, GW_OWNER);
        Click(dialog, button);
    });
}

// The running program's file name, as the report names its module.
std::u16string ProgramFileName() { return FileNamePart(platform::ProgramPath()); }

// The hexadecimal number after `label` in the report.
std::uint64_t NumberAfter(const std::u16string& report, const std::u16string& label) {
    const std::size_t at = report.find(label);
    // A missing label gives 0 instead of reading past the text.
    if (at == std::u16string::npos) return 0;
    // Reads the 16 hex digits after the label. For example, "RIP=0000000140001A2B" gives
    // 0x140001A2B.
    return std::stoull(platform::WideToUtf8(report.substr(at + label.size(), 16)), nullptr, 16);
}

// True only when the lookup finds the address and the module found is the program's own image.
bool InProgramImage(std::uint64_t address) {
    ModuleRecord module;
    return FindModuleOfAddress(GetCurrentProcessId(), reinterpret_cast<void*>(address), module) &&
           module.module == GetModuleHandleW(nullptr);
}

}  // namespace

// Runs once with the command sent and once posted. A sent fault returns 0 from SendMessageW after
// Continue. A posted one happens in the loop PumpUntil runs, so it waits until the dialog was seen
// and has closed.
TEST(ExceptionGuard, NullReadInACommandHandlerShowsTheReportAndContinueKeepsTheProgramUsable) {
    struct Case { const char* name; bool posted; } cases[] = {{"sent", false}, {"posted", true}};
    for (const Case& c : cases) {
        guitest::Watchdog watchdog;
        FaultingFrame frame;
        HWND window = guitest::CreateTestWindow(&frame);
        ASSERT_NE(window, nullptr);
        ShownDialog shown;
        AnswerExceptionDialog(shown, IDC_EXC_CONTINUE);
        if (c.posted) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(kFaultingCommand, 0), 0);
            EXPECT_TRUE(guitest::PumpUntil([&] { return shown.found && !dialogShowing; })) << c.name;
        } else {
            EXPECT_EQ(SendMessageW(window, WM_COMMAND, MAKEWPARAM(kFaultingCommand, 0), 0), 0) << c.name;
        }
        ASSERT_TRUE(shown.found) << c.name;
        // The dialog is owned by the window whose handler faulted.
        EXPECT_EQ(shown.owner, window) << c.name;
        const std::u16string head = u"Exception C0000005 at address ";
        EXPECT_EQ(shown.report.substr(0, head.size()), head) << platform::WideToUtf8(shown.report);
        EXPECT_NE(shown.report.find(u" in module " + ProgramFileName() + u"\r\nRegisters: \r\nRAX="),
                  std::u16string::npos) << platform::WideToUtf8(shown.report);
        const std::uint64_t address = NumberAfter(shown.report, head);
        // The faulting read lies in the program's code, and the RIP entry carries the same
        // address.
        EXPECT_TRUE(InProgramImage(address)) << std::hex << address;
        EXPECT_EQ(NumberAfter(shown.report, u"RIP="), address);
        EXPECT_NE(shown.report.find(u"\r\nStack Data:   "), std::u16string::npos);   // 128 bytes were readable
        // Code Data must not be empty, since the code at a program address is readable.
        EXPECT_EQ(shown.report.find(u"\r\nCode Data: \r\n"), std::u16string::npos);

        // The handler stopped at the fault: the step before it ran, and the one after did not.
        EXPECT_EQ(frame.stepsBeforeFault, 1);
        EXPECT_EQ(frame.stepsAfterFault, 0);
        EXPECT_EQ(lastChoice, kChoiceContinue);
        EXPECT_EQ(dialogShowing, 0);
        // The program goes on: the window answers, and faults again the same way.
        EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 42) << c.name;
        // The window's binding to its frame survives the fault.
        EXPECT_EQ(WindowMap().Lookup(window), &frame);
        ShownDialog again;
        AnswerExceptionDialog(again, IDC_EXC_CONTINUE);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(kFaultingCommand, 0), 0);
        EXPECT_TRUE(again.found);
        // A second fault shows a second dialog and leaves the window answering.
        EXPECT_EQ(frame.stepsBeforeFault, 2);
        EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 42);
        DestroyWindow(window);
        // Destroying the window removes its binding.
        EXPECT_EQ(WindowMap().Lookup(window), nullptr);
    }
}

// A call to 0x10 faults at 0x10 itself. The address and RIP both read 0x10, no module holds it,
// and no code bytes can be read there. The head is exactly 66 characters: 30 up to the address, 16
// digits, " in module " and "{Unknown}".
TEST(ExceptionGuard, AJumpOutsideEveryModuleShowsUnknownAndAnEmptyCodeLine) {
    guitest::Watchdog watchdog;
    FaultingFrame frame;
    HWND window = guitest::CreateTestWindow(&frame);
    ShownDialog shown;
    AnswerExceptionDialog(shown, IDC_EXC_CONTINUE);
    SendMessageW(window, kJumpToNowhere, 0, 0);
    ASSERT_TRUE(shown.found);
    EXPECT_EQ(shown.report.substr(0, 66),
              u"Exception C0000005 at address 0000000000000010 in module {Unknown}");
    EXPECT_EQ(NumberAfter(shown.report, u"RIP="), 0x10u);
    EXPECT_NE(shown.report.find(u"\r\nCode Data: \r\n"), std::u16string::npos);
    EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 42);
    DestroyWindow(window);
}

// DestroyWindow succeeds, and the window is gone and unbound, even though OnDestroy faulted and
// Continue was pressed.
TEST(ExceptionGuard, AFaultInTheDestroyHandlerStillEndsTheBinding) {
    guitest::Watchdog watchdog;
    FaultingFrame frame;
    frame.faultOnDestroy = true;
    HWND window = guitest::CreateTestWindow(&frame);
    ShownDialog shown;
    AnswerExceptionDialog(shown, IDC_EXC_CONTINUE);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_TRUE(shown.found);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(WindowMap().Lookup(window), nullptr);
}

// A C++ exception leaving WindowProc goes through the same dialog. The one Counted local is
// destroyed, and SendMessageW returns 0 after Continue.
TEST(ExceptionGuard, ACppExceptionLeavingAHandlerIsCaughtAndItsFramesAreUnwound) {
    guitest::Watchdog watchdog;
    FaultingFrame frame;
    HWND window = guitest::CreateTestWindow(&frame);
    ShownDialog shown;
    AnswerExceptionDialog(shown, IDC_EXC_CONTINUE);
    destructorsRun = 0;
    EXPECT_EQ(SendMessageW(window, kThrow, 0, 0), 0);
    ASSERT_TRUE(shown.found);
    EXPECT_EQ(shown.report.substr(0, 19), u"Exception 20474343 ");   // the code GCC raises a C++ throw with
    EXPECT_EQ(destructorsRun, 1);
    EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 42);
    DestroyWindow(window);
}

TEST(ExceptionGuard, AFaultWhileTheDialogShowsIsAnsweredWithoutASecondDialog) {
    // A second modal dialog would keep the inner SendMessage from returning
    // until the watchdog ended it, failing the case.
    guitest::Watchdog watchdog;
    // Two windows: the first faults and shows the dialog, and from inside that dialog the second
    // faults too.
    FaultingFrame first, second;
    HWND firstWindow = guitest::CreateTestWindow(&first);
    HWND secondWindow = guitest::CreateTestWindow(&second);
    LRESULT secondResult = -1;
    LONG choiceDuringDialog = -1;
    std::u16string reportAfterSecondFault;
    WhenShown(FindExceptionDialog, [&](HWND dialog) {
        // Taken while the first dialog is up, before any button is pressed.
        choiceDuringDialog = lastChoice;
        // While the dialog is up, the second window's fault comes back with 0, and its handler
        // stops at the fault as before.
        secondResult = SendMessageW(secondWindow, WM_COMMAND, MAKEWPARAM(kFaultingCommand, 0), 0);
        // The shown report is read again after the inner fault; it must still start with Exception
        // C0000005.
        reportAfterSecondFault = WindowText(GetDlgItem(dialog, IDC_EXC_REPORT));
        Click(dialog, IDC_EXC_CONTINUE);
    });
    SendMessageW(firstWindow, WM_COMMAND, MAKEWPARAM(kFaultingCommand, 0), 0);
    EXPECT_EQ(secondResult, 0);
    EXPECT_EQ(second.stepsBeforeFault, 1);
    EXPECT_EQ(second.stepsAfterFault, 0);
    EXPECT_EQ(lastChoice, kChoiceContinue);
    EXPECT_NE(choiceDuringDialog, kChoiceTerminate);
    EXPECT_EQ(reportAfterSecondFault.substr(0, 18), u"Exception C0000005");
    // Both windows still answer afterwards.
    EXPECT_EQ(SendMessageW(secondWindow, kAnswer, 0, 0), 42);
    EXPECT_EQ(SendMessageW(firstWindow, kAnswer, 0, 0), 42);
    DestroyWindow(firstWindow);
    DestroyWindow(secondWindow);
}

namespace {

// A clipboard shared by parallel test processes: hold this while using it.
class ClipboardLock {
public:
    // A named mutex in the session's Local namespace, waited on for up to 20 seconds. It
    // serialises every test process's use of the one system clipboard.
    ClipboardLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\DrovemarkTestClipboard")) {
        WaitForSingleObject(mutex_, 20000);
    }
    // Releasing and closing lets the next process take the clipboard.
    ~ClipboardLock() {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }

private:
    HANDLE mutex_;
};

// Retries opening the clipboard up to 50 times at 20 ms, a second in all, since another process
// may hold it briefly. The text is copied out of the locked global memory before it is unlocked.
std::u16string ClipboardText() {
    std::u16string text;
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt) Sleep(20);
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const char16_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

}  // namespace

TEST(ExceptionDialog, CopyExceptionPutsTheWholeReportOnTheClipboardAndLeavesNothingSelected) {
    ClipboardLock lock;
    // Keys are posted to the focused report, as typing would put them into
    // the dialog's own message loop.
    struct Case { const char* name; void (*press)(HWND dialog); } cases[] = {
        {"Copy Exception button", [](HWND dialog) { Click(dialog, IDC_EXC_COPY); }},
        {"Enter (the default button)",
         [](HWND dialog) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0x001C0001); }},
    };
    for (const Case& c : cases) {
        guitest::Watchdog watchdog;
        // Empties the clipboard first, so leftover text cannot match the report.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        FaultingFrame frame;
        HWND window = guitest::CreateTestWindow(&frame);
        std::u16string report;
        // 99 marks a selection never read; EM_GETSEL overwrites both.
        DWORD selStart = 99, selEnd = 99;
        bool focusOnReport = false;
        WhenShown(FindExceptionDialog, [&](HWND dialog) {
            HWND edit = GetDlgItem(dialog, IDC_EXC_REPORT);
            // The report edit must have the focus on opening, so posted keys go to it.
            focusOnReport = GetFocus() == edit;
            report = WindowText(edit);
            c.press(dialog);
            // The delay gives a posted Enter time to be handled before the selection is read and
            // Continue is pressed.
            guitest::AfterDelay(200, [&, dialog, edit] {
                SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
                Click(dialog, IDC_EXC_CONTINUE);
            });
        });
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(kFaultingCommand, 0), 0);
        // A non-empty report is required, so that an empty clipboard cannot equal it.
        ASSERT_FALSE(report.empty()) << c.name;
        EXPECT_TRUE(focusOnReport) << c.name;
        EXPECT_EQ(ClipboardText(), report) << c.name;
        // Both ends at 0 mean the copy left nothing selected in the report.
        EXPECT_EQ(selStart, 0u) << c.name;
        EXPECT_EQ(selEnd, 0u) << c.name;
        EXPECT_EQ(lastChoice, kChoiceContinue) << c.name;
        DestroyWindow(window);
    }
}

namespace {

// The copy-files template; its initialisation faults after showing its data.
class FaultOnInitDialog : public HandlerDialog {
public:
    // Uses the copy-files template so that IDC_COPY_FOLDER exists. Initialisation writes that
    // field and then faults on the null read.
    FaultOnInitDialog() : HandlerDialog(IDD_COPY_FILES) {}
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override { return Dispatch(message, wParam, lParam); }
    INT_PTR OnInitDialog() override {
        SetDlgItemTextW(dialog, IDC_COPY_FOLDER, L"before the fault");
        return *nullTarget;
    }
};

}  // namespace

// Loads language text with rtl=1 so dialogs are mirrored. A dialog whose OnInitDialog faulted must
// still be mirrored and bound to its object, keep the text set before the fault, and close through
// OK.
TEST(ExceptionGuard, ADialogWhoseInitialisationFaultsIsStillMirroredAndUsable) {
    testsupport::ScratchFolder folder;
    guitest::LoadLanguageText(folder, "[general]\r\nrtl=1\r\n");
    guitest::Watchdog watchdog;
    FaultOnInitDialog d;
    ShownDialog shown;
    bool mirrored = false, bound = false;
    std::u16string folderText;
    WhenShown(FindExceptionDialog, [&](HWND exceptionDialog) {
        shown.found = true;
        shown.owner = GetWindow(exceptionDialog, GW_OWNER);
        // Set up from inside the exception dialog, before Continue is pressed; it then reads the
        // copy dialog and presses its OK.
        WhenShown([&] { return d.dialog; }, [&](HWND) {
            mirrored = (GetWindowLongPtrW(d.dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
            bound = DialogMap().Lookup(d.dialog) == &d;
            folderText = WindowText(GetDlgItem(d.dialog, IDC_COPY_FOLDER));
            Click(d.dialog, IDOK);   // the default OnCommand still ends the dialog
        });
        Click(exceptionDialog, IDC_EXC_CONTINUE);
    });
    EXPECT_TRUE(d.DoModal(nullptr));
    EXPECT_TRUE(shown.found);
    // The exception dialog was owned by the dialog being initialised.
    EXPECT_EQ(shown.owner, d.dialog);
    EXPECT_TRUE(mirrored);
    EXPECT_TRUE(bound);
    EXPECT_EQ(folderText, u"before the fault");
    // Unloads the mirrored language so later tests get the usual layout.
    guitest::UnloadLanguage();
}

// Each case dismisses the dialog a different way in a child process, and all three must end it
// with exit code 1.
TEST(ExceptionGuardDeathTest, TerminateEscapeAndTheCloseBoxEndTheProcessWithExitCode1) {
    struct Case { const char* name; void (*press)(HWND dialog); } cases[] = {
        {"Terminate Application", [](HWND dialog) { Click(dialog, IDC_EXC_TERMINATE); }},
        {"Escape", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
        {"close box", [](HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        // One marker file per case, named by its index and removed first, so a leftover cannot
        // count.
        const std::string marker = std::string("terminate-cleanup-") + std::to_string(&c - cases) + ".marker";
        std::remove(marker.c_str());
        // The child reaches std::exit only if the guard returned. The 97 or 98 would then show
        // which choice it saw, and neither matches 1.
        EXPECT_EXIT(
            {
                FaultingFrame frame;
                frame.destroyMarker = marker;   // written only if the window were closed normally
                HWND window = guitest::CreateTestWindow(&frame);
                WhenShown(FindExceptionDialog, [&](HWND dialog) { c.press(dialog); });
                SendMessageW(window, WM_COMMAND, MAKEWPARAM(kFaultingCommand, 0), 0);
                DestroyWindow(window);
                std::exit(lastChoice == kChoiceTerminate ? 97 : 98);   // not reached when the guard ends the process
            },
            testing::ExitedWithCode(1), "")
            << c.name;
        // A marker here would mean OnDestroy ran in the child, so the window was closed normally
        // before the process ended.
        FILE* left = std::fopen(marker.c_str(), "r");
        EXPECT_EQ(left, nullptr) << c.name << ": the window was cleaned up";
        if (left) std::fclose(left);
        std::remove(marker.c_str());
    }
}

// Builds a snapshot by hand over a buffer holding 0 to 255. RSP points 4 bytes in, so the stack
// dump starts at 04 in groups of four. RIP points 16 bytes in, so the code dump is the 128 bytes
// 10 to 8F, ungrouped.
TEST(ExceptionReport, DumpsTheStackAndCodeBytesOfTheSnapshot) {
    alignas(16) static unsigned char stack[256];
    for (int i = 0; i < 256; ++i) stack[i] = static_cast<unsigned char>(i);
    ExceptionSnapshot snapshot{};
    snapshot.record.ExceptionCode = EXCEPTION_INT_DIVIDE_BY_ZERO;
    // An address inside the program, so the report names its module.
    snapshot.record.ExceptionAddress = reinterpret_cast<void*>(&ProgramFileName);
    snapshot.context.Rsp = reinterpret_cast<DWORD64>(stack + 4);
    snapshot.context.Rip = reinterpret_cast<DWORD64>(stack + 16);
    snapshot.context.Rax = 0xA;
    std::u16string report = BuildExceptionReport(snapshot);
    // EXCEPTION_INT_DIVIDE_BY_ZERO prints as C0000094.
    EXPECT_EQ(report.substr(0, 19), u"Exception C0000094 ");
    EXPECT_NE(report.find(u" in module " + ProgramFileName() + u"\r\n"), std::u16string::npos);
    EXPECT_NE(report.find(u"RAX=000000000000000A RBX="), std::u16string::npos);
    EXPECT_NE(report.find(u"\r\nStack Data:   04 05 06 07   08 09 0A 0B   0C"), std::u16string::npos);
    EXPECT_NE(report.find(u"\r\nCode Data: 10 11 12 13 14 "), std::u16string::npos);
    EXPECT_NE(report.find(u" 8E 8F\r\n"), std::u16string::npos);   // 128 code bytes: 0x10 to 0x8F

    // Unreadable memory leaves the lines empty; no module route leaves "{Unknown}".
    snapshot.context.Rsp = 0x18;
    snapshot.context.Rip = 0x20;
    // Hiding both function sets leaves no way to find a module, so the report falls back to
    // {Unknown}. Both sets are shown again right after.
    HideOptionalFunctionsForTest(kProcessStatusSet | kToolHelpSet);
    report = BuildExceptionReport(snapshot);
    HideOptionalFunctionsForTest(0);
    EXPECT_NE(report.find(u" in module {Unknown}\r\n"), std::u16string::npos);
    EXPECT_NE(report.find(u"\r\nStack Data: \r\nCode Data: \r\n"), std::u16string::npos);
}

// Under each NT family setting, the matching route must find both the program's image and
// kernel32's. The record's handle, base, process, path and size must all be filled in.
TEST(FindModuleOfAddress, BothRoutesFindTheModuleThatHoldsTheAddress) {
    const void* inProgram = reinterpret_cast<const void*>(&ProgramFileName);
    const void* inKernel = reinterpret_cast<const void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"));
    ASSERT_NE(inKernel, nullptr);
    // NT family 1 picks the process-status route, and 0 picks the tool-help route.
    struct Case { const char* name; int ntFamily; ModuleRoute route; } cases[] = {
        {"process-status route", 1, ModuleRoute::ProcessStatus},
        {"tool-help route", 0, ModuleRoute::ToolHelp},
    };
    for (const Case& c : cases) {
        SetNtFamilyForTest(c.ntFamily);
        EXPECT_EQ(AvailableModuleRoute(), c.route) << c.name;
        ModuleRecord module;
        ASSERT_TRUE(FindModuleOfAddress(GetCurrentProcessId(), inProgram, module)) << c.name;
        EXPECT_EQ(module.module, GetModuleHandleW(nullptr)) << c.name;
        EXPECT_EQ(module.base, static_cast<void*>(GetModuleHandleW(nullptr))) << c.name;
        EXPECT_EQ(module.processId, GetCurrentProcessId()) << c.name;
        EXPECT_EQ(FileNamePart(U(module.path)), ProgramFileName()) << c.name;
        EXPECT_GT(module.size, 0u);
        ASSERT_TRUE(FindModuleOfAddress(GetCurrentProcessId(), inKernel, module)) << c.name;
        EXPECT_TRUE(platform::EqualsIgnoreAsciiCase(FileNamePart(U(module.path)), u"kernel32.dll")) << c.name;
        // One past the program's image is not in it.
        ASSERT_TRUE(FindModuleOfAddress(GetCurrentProcessId(), inProgram, module));
        // base + size is the first byte past the image; if some module holds it, that module must
        // be another one.
        const void* pastEnd = static_cast<const char*>(module.base) + module.size;
        ModuleRecord other;
        if (FindModuleOfAddress(GetCurrentProcessId(), pastEnd, other)) {
            EXPECT_NE(other.module, module.module);
        }
        // Address 0x10 lies in no module on either route.
        EXPECT_FALSE(FindModuleOfAddress(GetCurrentProcessId(), reinterpret_cast<const void*>(0x10), module)) << c.name;
    }
    // Each system family uses only its own route.
    HideOptionalFunctionsForTest(kProcessStatusSet);
    SetNtFamilyForTest(1);
    // Family 1 with its process-status functions hidden gets no route; it does not fall back to
    // tool help.
    EXPECT_EQ(AvailableModuleRoute(), ModuleRoute::None);
    ModuleRecord none;
    EXPECT_FALSE(FindModuleOfAddress(GetCurrentProcessId(), inProgram, none));
    HideOptionalFunctionsForTest(kToolHelpSet);
    SetNtFamilyForTest(0);
    // Likewise, family 0 gets no route with tool help hidden.
    EXPECT_EQ(AvailableModuleRoute(), ModuleRoute::None);
    HideOptionalFunctionsForTest(0);
    // Back at -1 with nothing hidden, the running system gets the process-status route.
    SetNtFamilyForTest(-1);
    EXPECT_EQ(AvailableModuleRoute(), ModuleRoute::ProcessStatus);
}
