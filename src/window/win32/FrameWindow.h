#pragma once
// FrameWindow: the layer between WindowBase and the main window. It holds the
// frame's controls and routes the messages a frame reacts to onto fixed
// handler slots.
//
// Meant to be overridden: the five handlers (slots 1 to 5). Not to be
// overridden: Dispatch, the router, which a derived WindowProc calls last
// for every message.

#include <cstdint>

#include "window/win32/WindowBase.h"

class FrameWindow : public WindowBase {
public:
    // Slot 1. WM_COMMAND: notification code (high word of wParam), wParam, lParam. Default: nothing.
    virtual void OnCommand(UINT notificationCode, WPARAM wParam, LPARAM lParam);
    // Slot 2. WM_NOTIFY: the message's result. Default: 0.
    virtual LRESULT OnNotify(WPARAM wParam, NMHDR* header);
    // Slot 3. WM_DESTROY and WM_QUERYENDSESSION. Default: nothing.
    virtual void OnDestroy();
    // Slot 4. WM_SIZE. Default: nothing.
    virtual void OnSize();
    // Slot 5. WM_CREATE. Default: nothing.
    virtual void OnCreate();

    // Routes the message to its slot, then returns the default window
    // procedure's result (for WM_NOTIFY, which the default procedure answers
    // with 0, OnNotify's). On WM_CREATE it first mirrors the window for a
    // right-to-left language, and sets layoutReady once OnCreate has returned.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND statusBar = nullptr;
    HWND toolbar = nullptr;
    HMENU mainMenu = nullptr;
    std::int32_t layoutReady = 0;   // set once OnCreate has finished

protected:
    FrameWindow() = default;
};
