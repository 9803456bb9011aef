#pragma once
// Helpers of the in-process window tests (each case runs in its own Wine
// process): timers that act inside a modal loop, a watchdog that ends every
// modal loop that runs too long, finding the program's dialogs, and a
// hidden test window class on the shared window procedure.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "i18n/LanguageFile.h"
#include "platform/win32/WideCast.h"
#include "window/win32/WindowProcedures.h"
#include "support/TestFiles.h"

namespace guitest {

// The result a watchdog ends a modal loop with.
constexpr INT_PTR kWatchdogResult = 0x5D0;
// The longest a test waits for something to happen (a window to show, a
// state to be reached). The watchdog fires only after twice that, so a wait
// that runs out is reported as what it is and not as a stuck modal loop; the
// ctest time-out of a case (60 s) is longer than both.
constexpr DWORD kWaitLimitMs = 10000;
constexpr UINT kWatchdogMs = 2 * kWaitLimitMs;
constexpr UINT kPollMs = 50;

inline std::map<UINT_PTR, std::function<void()>>& PendingActions() {
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

inline void CALLBACK RunPendingAction(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto found = PendingActions().find(id);
    if (found == PendingActions().end()) return;
    std::function<void()> action = std::move(found->second);
    PendingActions().erase(found);
    action();
}

// Runs `action` once, `ms` milliseconds from now, from whichever message loop
// of this thread runs then (also a modal dialog's or the exception dialog's).
inline void AfterDelay(UINT ms, std::function<void()> action) {
    UINT_PTR id = SetTimer(nullptr, 0, ms, RunPendingAction);
    ASSERT_NE(id, 0u);
    PendingActions()[id] = std::move(action);
}

// Runs action(window) as soon as find() gives a visible window, looking every
// kPollMs from a timer (a dialog becomes visible only when its modal loop
// first goes idle); fails the case when nothing shows within kWaitLimitMs.
inline void WhenShown(std::function<HWND()> find, std::function<void(HWND)> action,
                      int triesLeft = int(kWaitLimitMs / kPollMs)) {
    AfterDelay(kPollMs, [find, action, triesLeft] {
        HWND window = find();
        if (window && IsWindowVisible(window))
            action(window);
        else if (triesLeft > 0)
            WhenShown(find, action, triesLeft - 1);
        else
            ADD_FAILURE() << "the expected window never showed";
    });
}

inline bool IsDialogWindow(HWND window) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    return lstrcmpW(name, L"#32770") == 0;
}

// The visible dialogs of this thread; with a caption given, only those with it.
inline std::vector<HWND> ThreadDialogs(const wchar_t* caption = nullptr) {
    struct Query { const wchar_t* caption; std::vector<HWND> found; } query{caption, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* q = reinterpret_cast<Query*>(param);
            if (!IsDialogWindow(window) || !IsWindowVisible(window)) return TRUE;
            wchar_t text[128] = L"";
            GetWindowTextW(window, text, 128);
            if (!q->caption || lstrcmpW(text, q->caption) == 0) q->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&query));
    return query.found;
}

inline HWND FindExceptionDialog() {
    std::vector<HWND> found = ThreadDialogs(L"Exception !");
    return found.empty() ? nullptr : found.front();
}

inline std::u16string WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(std::size_t(length) + 1, L'\0');
    GetWindowTextW(window, &text[0], length + 1);
    text.resize(std::size_t(length));
    return std::u16string(U(text.c_str()));
}

// The rectangle of the dialog's control `id`, in the dialog's client coordinates.
inline RECT ChildRect(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Whether the dialog's check box or radio button `id` is checked.
inline bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

inline void Click(HWND dialog, int buttonId) { SendMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0); }

// Ends every modal loop of this thread that is still running after `ms`
// (and again every `ms` after that): each dialog ends with kWatchdogResult,
// and the case fails.
class Watchdog {
public:
    explicit Watchdog(UINT ms = kWatchdogMs) {
        id_ = SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR, DWORD) {
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM) -> BOOL {
                    if (IsDialogWindow(window)) EndDialog(window, kWatchdogResult);
                    return TRUE;
                },
                0);
            ADD_FAILURE() << "watchdog: a modal loop was still running";
        });
    }
    ~Watchdog() { KillTimer(nullptr, id_); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    UINT_PTR id_;
};

// Dispatches this thread's waiting messages until `done` holds or `ms` pass.
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = kWaitLimitMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// A top-level window class on the shared window procedure.
inline const wchar_t* TestWindowClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = SharedWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = L"DrovemarkTestWindow";
        registered = RegisterClassW(&windowClass) != 0;
    }
    return L"DrovemarkTestWindow";
}

// Creates a hidden top-level window bound to `object`.
inline HWND CreateTestWindow(void* object, int width = 400, int height = 300) {
    return CreateWindowExW(0, TestWindowClass(), L"test window", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                           nullptr, GetModuleHandleW(nullptr), object);
}

// Writes a language file (plain ASCII text) into `folder` and loads it as the
// program's language file; returns its path. UnloadLanguage puts the
// built-in texts back.
inline std::u16string LoadLanguageText(const testsupport::ScratchFolder& folder, const std::string& text) {
    const auto path = folder / "test_lng.ini";
    testsupport::WriteFileBytes(path, text);
    const std::u16string wide = testsupport::ToWide(path);
    GetLanguageFile().Load(wide);
    return wide;
}
inline void UnloadLanguage() { GetLanguageFile().Load(u""); }

}  // namespace guitest
