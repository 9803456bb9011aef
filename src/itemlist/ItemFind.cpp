// Find Next over the rows of the list control. The search itself needs only
// the rows and their records; the control's side (the rows' states, the
// scrolling, the request record of the find dialog) lives in the
// Windows-only files.

#include "itemlist/ItemList.h"

bool ItemList::FindNext() {
    const FindQuery query = PendingFindQuery();
    const bool down = (query.flags & kFindDown) != 0;
    const std::int32_t step = down ? 1 : -1;
    const std::int32_t rows = RowCount();

    const std::int32_t selected = FirstSelectedRow();
    std::int32_t row = selected >= 0 ? selected + step : 0;
    // Two wraps past an end: the rows from the start row on, then the whole
    // list once more, so a match in the selected row itself is found last.
    // An empty list ends after its two wraps too.
    for (std::int32_t wraps = 0; wraps < 2;) {
        if (row >= 0 && row < rows) {
            const ListItem* item = ItemAtRow(row);
            if (item && ItemMatchesFind(item, query)) {
                SetRowState(-1, 0, kRowSelected);
                EnsureRowVisible(row);
                SetRowState(row, kRowFocused | kRowSelected, kRowFocused | kRowSelected);
                return true;
            }
        }
        row += step;
        if (row >= rows) {
            row = 0;
            ++wraps;
        } else if (row < 0) {
            row = rows - 1;
            ++wraps;
        }
    }
    return false;
}
