/*
 * Window objects unbind themselves on destruction and leave every message to the default
 * procedure.
 */
#include "window/win32/WindowBase.h"

#include "window/win32/WindowProcedures.h"

WindowBase::~WindowBase() { WindowMap().Unbind(this); }

LRESULT WindowBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
