// Between-rows message processing on Windows: waiting messages reach their
// window; a WM_QUIT is kept for the main loop and ends the pumping.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/MessagePump.h"

namespace {

// Counts the WM_APP + 1 messages the test window has received; each test sets it to 0 before
// posting.
int received = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 1) {
        ++received;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DrovemarkPumpTest";
    // Registering the class again in a later test fails because the class already exists. The
    // result is ignored, and the first registration serves.
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window, which is never shown but still receives posted
    // messages.
    return CreateWindowW(L"DrovemarkPumpTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

}  // namespace

TEST(PumpWaitingMessages, DispatchesEveryWaitingMessage) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    received = 0;
    for (int i = 0; i < 3; ++i) PostMessageW(window, WM_APP + 1, 0, 0);
    int hookCalls = 0;
    // The hook counts its calls through the context pointer; one pump of three messages runs it
    // once.
    platform::SetBetweenRowsHook([](void* c) { ++*static_cast<int*>(c); }, &hookCalls);
    EXPECT_TRUE(platform::PumpWaitingMessages());
    platform::SetBetweenRowsHook(nullptr, nullptr);
    EXPECT_EQ(received, 3);
    EXPECT_EQ(hookCalls, 1);
    MSG msg;
    // Nothing is left in the queue once pumping returns.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    DestroyWindow(window);
}

TEST(PumpWaitingMessages, KeepsWmQuitForTheMainLoop) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    received = 0;
    PostMessageW(window, WM_APP + 1, 0, 0);
    PostQuitMessage(7);
    // Returns false because the WM_QUIT was met. The message posted before it is still dispatched,
    // and the quit stays in the queue with its exit code 7.
    EXPECT_FALSE(platform::PumpWaitingMessages());
    EXPECT_EQ(received, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(7));
    DestroyWindow(window);
}

TEST(PumpWhenDue, LooksAtTheMessagesOnlyWhenTheIntervalHasPassed) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    received = 0;
    int hookCalls = 0;
    platform::SetBetweenRowsHook([](void* c) { ++*static_cast<int*>(c); }, &hookCalls);
    // An hour-long interval, so no call after the first is due during the test.
    platform::SetPumpIntervalForTest(3600 * 1000);
    PostMessageW(window, WM_APP + 1, 0, 0);
    EXPECT_TRUE(platform::PumpWhenDue());   // the first call looks
    EXPECT_EQ(received, 1);
    PostMessageW(window, WM_APP + 1, 0, 0);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(platform::PumpWhenDue());
    EXPECT_EQ(received, 1);                 // not due within the hour
    EXPECT_EQ(hookCalls, 101);              // the hook runs on every call
    // An interval of 0 makes the next call due, so the waiting message is dispatched.
    platform::SetPumpIntervalForTest(0);
    EXPECT_TRUE(platform::PumpWhenDue());
    EXPECT_EQ(received, 2);
    PostQuitMessage(3);
    EXPECT_FALSE(platform::PumpWhenDue());  // a quit met on a due look still ends the loop
    MSG msg;
    // Removes the kept WM_QUIT so it does not end a later test's pumping.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    platform::SetPumpIntervalForTest(-1);
    platform::SetBetweenRowsHook(nullptr, nullptr);
    DestroyWindow(window);
}
