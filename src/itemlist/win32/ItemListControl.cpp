// The parts of ItemList that talk to the list control and the status bar.

#include <windows.h>
#include <commctrl.h>

#include "itemlist/ItemList.h"
#include "platform/win32/WideCast.h"

namespace {

constexpr std::int32_t kMaxAppliedWidth = 2000;   // widths from 0 to 1999 are applied

HWND Control(platform::WindowHandle handle) { return static_cast<HWND>(handle); }

}  // namespace

bool ItemList::QueryControlPlacement(std::int32_t column, ColumnPlacement& placement) {
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH | LVCF_ORDER;
    if (!SendMessageW(Control(listView), LVM_GETCOLUMNW, WPARAM(column), LPARAM(&info))) return false;
    placement.width = std::int16_t(info.cx);
    placement.position = std::int16_t(info.iOrder);
    return true;
}

void ItemList::ReadColumnState() {
    if (!listView || !columnState.entries) return;
    for (std::int32_t c = 0; c < columnState.count; ++c) columnState.entries[c] = {0, 0};
    for (std::int32_t c = 0; c < columnState.count; ++c) {
        ColumnPlacement placement{};
        if (QueryControlPlacement(c, placement)) columnState.entries[c] = placement;
    }
}

void ItemList::ApplyColumnState() {
    if (!listView || !columnState.entries) return;
    // A layout with two or more columns at position 0 (all zeros, say) is
    // not a layout the control ever wrote: keep the control's own.
    std::int32_t atZero = 0;
    for (std::int32_t c = 0; c < columnState.count; ++c)
        if (columnState.entries[c].position == 0) ++atZero;
    if (atZero >= 2) return;

    // Placing the columns from the left, each move shifts only columns not yet placed.
    for (std::int32_t p = 0; p < columnState.count; ++p) {
        for (std::int32_t c = 0; c < columnState.count; ++c) {
            const ColumnPlacement& entry = columnState.entries[c];
            if (entry.position != p) continue;
            LVCOLUMNW info{};
            info.mask = LVCF_ORDER;
            info.iOrder = p;
            if (entry.width >= 0 && entry.width < kMaxAppliedWidth) {
                info.mask |= LVCF_WIDTH;
                info.cx = entry.width;
            }
            SendMessageW(Control(listView), LVM_SETCOLUMNW, WPARAM(c), LPARAM(&info));
            break;
        }
    }
}

void ItemList::ShowStatusText(const char16_t* text) {
    if (statusBar) SendMessageW(Control(statusBar), SB_SETTEXTW, 0, LPARAM(W(text)));
}
