#pragma once
// ItemListView: what an ItemList tells the view that shows it (the window's
// list control, itemlist/win32/ItemListControl.h). The list is the model: it
// holds the items, the columns and their layout, the rows (the order in which
// the items are shown) and each row's selection and focus as data. A view
// shows them and passes on what the user changed; the list calls these
// after it has changed its own data, so a view reads the list's present
// state whenever it is called. A list without a view (the command-line
// export, the tests of the model) works alike and shows nothing.

#include <cstdint>

#include "itemlist/ColumnDef.h"

class ItemListView {
public:
    virtual ~ItemListView() = default;

    // Slot 0: the rows changed (their number, their order or their records):
    // the view shows them again from the list, without scrolling (no rows:
    // back at the top). With statesMoved, rows' states moved to other rows
    // (a sort, rows that went), and the view sets them again.
    virtual void RowsChanged(bool statesMoved) = 0;
    // Slot 1: the states under `mask` (kRowSelected, kRowFocused) of `row`
    // changed; -1: of every row.
    virtual void RowStatesChanged(std::int32_t row, std::uint32_t mask) = 0;
    // Slot 2: what `row` shows changed (its texts or its image); -1: every row.
    virtual void RowTextsChanged(std::int32_t row) = 0;
    // Slot 3: scrolls, when needed, so that `row` is wholly in sight.
    virtual void ShowRow(std::int32_t row) = 0;
    // Slot 4: the list is sorted by `key` now: the view shows it (a header arrow).
    virtual void SortKeyChanged(SortKey key) = 0;
    // Slot 5: a text for the status bar (the item count, the load's progress).
    virtual void ShowStatusText(const char16_t* text) = 0;
    // Slot 6: the column layout as the user left it in the view: every entry
    // zeroed, then each column's width and display position.
    virtual void ReadColumnLayout(ColumnState& state) = 0;
    // Slot 7: shows the columns as `state` places them (ApplyColumnState).
    virtual void ApplyColumnLayout(const ColumnState& state) = 0;
};
