// The parts of ItemList that talk to the list control and the status bar.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "itemlist/ItemList.h"
#include "itemlist/win32/ListViewBinding.h"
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

    HWND control = Control(state.listView);
    std::vector<int> order = ColumnOrder(control);
    const auto columns = std::int32_t(order.size());
    // Position p goes to the first column (lowest number) at p; positions
    // that no column holds are skipped.
    std::vector<std::int32_t> atPosition;
    for (std::int32_t p = 0; p < state.count; ++p) {
        std::int32_t found = -1;
        for (std::int32_t c = 0; c < state.count && found < 0; ++c)
            if (state.entries[c].position == p) found = c;
        atPosition.push_back(found < columns ? found : -1);
    }
    // The widths first.
    for (std::int32_t c : atPosition) {
        if (c < 0) continue;
        const std::int16_t width = state.entries[c].width;
        if (width < 0 || width >= kMaxAppliedWidth) continue;
        LVCOLUMNW info{};
        info.mask = LVCF_WIDTH;
        info.cx = width;
        SendMessageW(control, LVM_SETCOLUMNW, WPARAM(c), LPARAM(&info));
    }
    // Then the order, last and at once: the columns placed from the left,
    // each move shifting only the columns not yet placed, as moving them one
    // by one would.
    for (std::int32_t p = 0; p < std::int32_t(atPosition.size()) && p < columns; ++p) {
        const std::int32_t c = atPosition[std::size_t(p)];
        const auto at = std::find(order.begin(), order.end(), c);
        if (c < 0 || at == order.end()) continue;
        order.erase(at);
        order.insert(order.begin() + p, c);
    }
    SetColumnOrder(control, order);
}

void ItemList::ShowStatusText(const char16_t* text) {
    if (statusBar) SendMessageW(Control(statusBar), SB_SETTEXTW, 0, LPARAM(W(text)));
}
