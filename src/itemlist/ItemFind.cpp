// Find Next over the rows: the search needs only the rows, their records and
// their states; the view is told what changed.

#include "itemlist/ItemList.h"
#include "itemlist/ItemListView.h"

bool ItemList::FindNext(const FindQuery& query) {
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
                if (view_) view_->ShowRow(row);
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
