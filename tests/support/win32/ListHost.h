#pragma once
// The parent window of a list control in a test: passes the control's
// questions (its cells, the row typed to) to the item list, as the main
// window does.

#include <windows.h>

#include "itemlist/ItemList.h"
#include "itemlist/win32/ListViewBinding.h"
#include "window/win32/WindowBase.h"

namespace guitest {

class ListHost : public WindowBase {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT answer = 0;
        if (message == WM_NOTIFY && list && HandleListNotification(*list, reinterpret_cast<NMHDR*>(lParam), answer))
            return answer;
        return WindowBase::WindowProc(message, wParam, lParam);
    }
    ItemList* list = nullptr;
};

}  // namespace guitest
