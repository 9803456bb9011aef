#pragma once
// Where a report-style list control puts each column's cells, beside where
// its header shows the column. Wine's list control, after a column order set
// column by column (LVM_SETCOLUMNW with LVCF_ORDER), draws and finds cells of
// one column under another column's header while it still reports each
// cell's rectangle right: the column it finds under a header item (a hit
// test) is what shows that, the rectangles what the grid lines follow.
// Column 0 is taken to be the leftmost (left of it that control finds no cell).

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace guitest {

struct ColumnSpan {
    int column;
    RECT cells;    // the column's cell in the row asked for, in the list's client coordinates
    RECT header;   // the column's header item, in the same coordinates
    int hit;       // the column the control finds in that row under the middle of the header item
};

// Every column with a width above 0, by column number. Column 0's cell is
// its label (its bounds would be the whole row).
inline std::vector<ColumnSpan> ColumnSpans(HWND list, int row) {
    std::vector<ColumnSpan> spans;
    HWND header = ListView_GetHeader(list);
    const int count = header ? int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int c = 0; c < count; ++c) {
        if (SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0) <= 0) continue;
        ColumnSpan span{c, {}, {}, -1};
        span.cells.top = c;
        span.cells.left = c == 0 ? LVIR_LABEL : LVIR_BOUNDS;
        SendMessageW(list, LVM_GETSUBITEMRECT, row, LPARAM(&span.cells));
        SendMessageW(header, HDM_GETITEMRECT, c, LPARAM(&span.header));
        MapWindowPoints(header, list, reinterpret_cast<POINT*>(&span.header), 2);
        LVHITTESTINFO hit{};
        hit.pt = {(span.header.left + span.header.right) / 2, (span.cells.top + span.cells.bottom) / 2};
        if (SendMessageW(list, LVM_SUBITEMHITTEST, 0, LPARAM(&hit)) == row) span.hit = hit.iSubItem;
        spans.push_back(span);
    }
    return spans;
}

// The visible columns left to right: by where their cells are drawn, and by
// where their header items are.
inline std::vector<int> OrderBy(std::vector<ColumnSpan> spans, bool byCells) {
    std::stable_sort(spans.begin(), spans.end(), [byCells](const ColumnSpan& a, const ColumnSpan& b) {
        return byCells ? a.cells.left < b.cells.left : a.header.left < b.header.left;
    });
    std::vector<int> order;
    for (const ColumnSpan& span : spans) order.push_back(span.column);
    return order;
}

// Empty when every visible column's cells in `row` lie under its own header
// item: the control finds that column under the middle of the item (which
// is how it also draws it), and its cell has the item's left and right edge
// (column 0's label begins within its item); otherwise what does not.
inline std::string CellsOffTheirHeaders(HWND list, int row) {
    const std::vector<ColumnSpan> spans = ColumnSpans(list, row);
    std::string off;
    for (const ColumnSpan& s : spans) {
        if (s.hit != s.column)
            off += "under the header of column " + std::to_string(s.column) + " is column " + std::to_string(s.hit) +
                   "; ";
        const bool under = s.column == 0 ? s.cells.left >= s.header.left && s.cells.left < s.header.right
                                         : s.cells.left == s.header.left && s.cells.right == s.header.right;
        if (!under)
            off += "column " + std::to_string(s.column) + ": cells " + std::to_string(s.cells.left) + ".." +
                   std::to_string(s.cells.right) + ", header " + std::to_string(s.header.left) + ".." +
                   std::to_string(s.header.right) + "; ";
    }
    if (OrderBy(spans, true) != OrderBy(spans, false)) off += "the cells are in another order than the headers";
    return off;
}

}  // namespace guitest
