/*
 * Default frame handlers, each of which does nothing, and the router that maps frame messages onto
 * them.
 */
#include "window/win32/FrameWindow.h"

#include "ui/win32/WindowUtilities.h"

void FrameWindow::OnCommand(UINT, WPARAM, LPARAM) {}
LRESULT FrameWindow::OnNotify(WPARAM, NMHDR*) { return 0; }
void FrameWindow::OnDestroy() {}
void FrameWindow::OnSize() {}
void FrameWindow::OnCreate() {}

LRESULT FrameWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Flags 0 mirror only the frame itself, and this happens before OnCreate builds its
            // controls.
            MirrorForRtl(window, 0);
            OnCreate();
            // Any WM_SIZE handled while OnCreate is still running sees layoutReady as 0.
            layoutReady = 1;
            break;
        case WM_DESTROY:
        // WM_QUERYENDSESSION also runs OnDestroy, then falls through to the default procedure's
        // answer.
        case WM_QUERYENDSESSION:
            OnDestroy();
            break;
        case WM_SIZE:
            OnSize();
            break;
        case WM_NOTIFY:
            return OnNotify(wParam, reinterpret_cast<NMHDR*>(lParam));
        case WM_COMMAND:
            OnCommand(HIWORD(wParam), wParam, lParam);
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
