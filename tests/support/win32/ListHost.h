#pragma once
// The parent window of a list control in a test: passes the control's
// notifications (its questions, the user's changes of the rows' states) to
// the list's view, as the main window does.

#include <windows.h>

#include "itemlist/win32/ItemListControl.h"
#include "window/win32/WindowBase.h"

namespace guitest {

class ListHost : public WindowBase {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT answer = 0;
        if (message == WM_NOTIFY && view && view->HandleNotification(reinterpret_cast<NMHDR*>(lParam), answer))
            return answer;
        return WindowBase::WindowProc(message, wParam, lParam);
    }
    ItemListControl* view = nullptr;
};

}  // namespace guitest
