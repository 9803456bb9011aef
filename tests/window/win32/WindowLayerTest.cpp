// The window side of the window layer: binding at WM_CREATE, routing to the
// frame's slots, the default procedure behind every message, and the end of
// the binding at WM_DESTROY.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/win32/FrameWindow.h"
#include "support/win32/GuiTestSupport.h"
#include "window/win32/WindowProcedures.h"

namespace {

// An app-private query answered with 100 plus layoutReady: 101 means the layout is ready, 100
// means it is not.
constexpr UINT kAskLayoutReady = WM_APP + 1;

class RecordingFrame : public FrameWindow {
public:
    // Logs every message before the private query and the routing, so tests can see the first and
    // last message the object received.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        if (message == kAskLayoutReady) return 100 + layoutReady;
        return Dispatch(message, wParam, lParam);
    }
    void OnCommand(UINT code, WPARAM wParam, LPARAM lParam) override {
        calls.push_back("command " + std::to_string(code) + " " + std::to_string(LOWORD(wParam)) + " " +
                        std::to_string(lParam));
    }
    LRESULT OnNotify(WPARAM wParam, NMHDR* header) override {
        calls.push_back("notify " + std::to_string(wParam) + " " + std::to_string(header->code));
        return LRESULT(wParam) + 1;   // a notification's answer is the slot's
    }
    void OnDestroy() override { calls.push_back("destroy"); }
    void OnSize() override { calls.push_back("size ready=" + std::to_string(layoutReady)); }
    // The test expects window to be set already, and it expects OnSize to run during this call
    // while layoutReady is still 0.
    void OnCreate() override {
        calls.push_back("create window=" + std::string(window ? "set" : "null"));
        SendMessageW(window, WM_SIZE, 0, 0);   // a resize while the frame is still being built
    }

    std::vector<UINT> messages;
    std::vector<std::string> calls;
};

}  // namespace

TEST(WindowLayer, BindsAtCreateAndRoutesEachMessageToItsSlot) {
    RecordingFrame frame;
    HWND window = guitest::CreateTestWindow(&frame);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(frame.window, window);
    EXPECT_EQ(WindowMap().Lookup(window), &frame);
    // Nothing before WM_CREATE reaches the object (WM_NCCREATE, WM_GETMINMAXINFO ...).
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.front(), UINT(WM_CREATE));
    // 101 shows that layoutReady became 1 once creation finished.
    EXPECT_EQ(SendMessageW(window, kAskLayoutReady, 0, 0), 101);

    frame.calls.clear();
    // Expected in the log as "command 1 40009 77": the code comes from the high word, the id from
    // the low word, and lParam is 77.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(40009, 1), 77);
    NMHDR header{window, 259, UINT(NM_CLICK)};
    // The answer 260 is the slot's 259 + 1, passed back through SendMessage.
    EXPECT_EQ(SendMessageW(window, WM_NOTIFY, 259, reinterpret_cast<LPARAM>(&header)), 260);
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(10, 10));
    // The expected log shows this message reaching the OnDestroy slot as "destroy".
    SendMessageW(window, WM_QUERYENDSESSION, 0, 0);
    const std::vector<std::string> expected = {"command 1 40009 77", "notify 259 " + std::to_string(UINT(NM_CLICK)),
                                               "size ready=1", "destroy"};
    EXPECT_EQ(frame.calls, expected);

    // Every message, routed or not, ends in the default window procedure.
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"routed title"));
    EXPECT_EQ(guitest::WindowText(window), u"routed title");
    // The default procedure's nonzero answer is what returns, even though the message was also
    // routed to a slot.
    EXPECT_NE(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), 0);
    DestroyWindow(window);
}

TEST(WindowLayer, OnCreateRunsBeforeTheLayoutIsReady) {
    RecordingFrame frame;
    HWND window = guitest::CreateTestWindow(&frame);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(frame.calls.size(), 2u);
    EXPECT_EQ(frame.calls[0], "create window=set");
    EXPECT_EQ(frame.calls[1], "size ready=0");   // the size sent from OnCreate came too early
    EXPECT_EQ(frame.layoutReady, 1);
    DestroyWindow(window);
}

TEST(WindowLayer, NothingReachesTheObjectAfterDestroy) {
    RecordingFrame frame;
    HWND window = guitest::CreateTestWindow(&frame);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
    ASSERT_FALSE(frame.messages.empty());
    EXPECT_EQ(frame.messages.back(), UINT(WM_DESTROY));   // WM_NCDESTROY went to the default procedure
    EXPECT_EQ(frame.calls.back(), "destroy");
    // The binding ends with WM_DESTROY, even though the object is still alive.
    EXPECT_EQ(WindowMap().Lookup(window), nullptr);
}

TEST(WindowLayer, AWindowThatOutlivesItsObjectFallsBackToTheDefaultProcedure) {
    auto* frame = new RecordingFrame;
    HWND window = guitest::CreateTestWindow(frame);
    ASSERT_NE(window, nullptr);
    // Deleting the object removes the binding while the window still exists. Its messages then go
    // only to the default procedure.
    delete frame;
    EXPECT_EQ(WindowMap().Lookup(window), nullptr);
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"still answers"));
    EXPECT_EQ(guitest::WindowText(window), u"still answers");
    DestroyWindow(window);
}

TEST(WindowLayer, ManyWindowsGrowTheMapAndEachKeepsItsObject) {
    RecordingFrame frames[10];
    HWND windows[10];
    for (int i = 0; i < 10; ++i) ASSERT_NE(windows[i] = guitest::CreateTestWindow(&frames[i]), nullptr);
    // Ten bindings require room for at least 16 entries.
    EXPECT_GE(WindowMap().capacity(), 16);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(WindowMap().Lookup(windows[i]), &frames[i]);
    // Removing one window and then adding another must leave the remaining nine bindings pointing
    // at their own frames.
    DestroyWindow(windows[4]);
    RecordingFrame late;
    HWND lateWindow = guitest::CreateTestWindow(&late);
    EXPECT_EQ(WindowMap().Lookup(lateWindow), &late);
    for (int i = 0; i < 10; ++i)
        if (i != 4) {
            EXPECT_EQ(WindowMap().Lookup(windows[i]), &frames[i]);
        }
    for (int i = 0; i < 10; ++i)
        if (i != 4) DestroyWindow(windows[i]);
    DestroyWindow(lateWindow);
}
