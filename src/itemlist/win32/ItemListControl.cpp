// The parts of ItemList that talk to the list control and the status bar.

#include <windows.h>
#include <commctrl.h>

#include "itemlist/ItemList.h"
#include "platform/win32/WideCast.h"

namespace {

constexpr std::int32_t kMaxAppliedWidth = 2000;   // widths from 0 to 1999 are applied

HWND Control(platform::WindowHandle handle) { return static_cast<HWND>(handle); }

bool QueryPlacement(HWND control, std::int32_t column, ColumnPlacement& placement) {
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH | LVCF_ORDER;
    if (!SendMessageW(control, LVM_GETCOLUMNW, WPARAM(column), LPARAM(&info))) return false;
    placement.width = std::int16_t(info.cx);
    placement.position = std::int16_t(info.iOrder);
    return true;
}

}  // namespace

bool ItemList::QueryControlPlacement(std::int32_t column, ColumnPlacement& placement) {
    return QueryPlacement(Control(listView), column, placement);
}

void ReadColumnState(ColumnState& state) {
    if (!state.listView || !state.entries) return;
    for (std::int32_t c = 0; c < state.count; ++c) state.entries[c] = {0, 0};
    for (std::int32_t c = 0; c < state.count; ++c) {
        ColumnPlacement placement{};
        if (QueryPlacement(Control(state.listView), c, placement)) state.entries[c] = placement;
    }
}

void ApplyColumnState(const ColumnState& state) {
    if (!state.listView || !state.entries) return;
    // A layout with two or more columns at position 0 (all zeros, say) is
    // not a layout the control ever wrote: keep the control's own.
    std::int32_t atZero = 0;
    for (std::int32_t c = 0; c < state.count; ++c)
        if (state.entries[c].position == 0) ++atZero;
    if (atZero >= 2) return;

    // Placing the columns from the left, each move shifts only columns not yet placed.
    for (std::int32_t p = 0; p < state.count; ++p) {
        for (std::int32_t c = 0; c < state.count; ++c) {
            const ColumnPlacement& entry = state.entries[c];
            if (entry.position != p) continue;
            LVCOLUMNW info{};
            info.mask = LVCF_ORDER;
            info.iOrder = p;
            if (entry.width >= 0 && entry.width < kMaxAppliedWidth) {
                info.mask |= LVCF_WIDTH;
                info.cx = entry.width;
            }
            SendMessageW(Control(state.listView), LVM_SETCOLUMNW, WPARAM(c), LPARAM(&info));
            break;
        }
    }
}

void ItemList::ShowStatusText(const char16_t* text) {
    if (statusBar) SendMessageW(Control(statusBar), SB_SETTEXTW, 0, LPARAM(W(text)));
}
