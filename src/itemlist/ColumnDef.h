#pragma once
// Column descriptors, the column layout and the sort key of an ItemList.

#include <cstdint>

// One column. The display variant gives the list control's column: `id` the
// column number (also its index in the control), `mask` the control's column
// mask (6: width and text), `format` the alignment (0, left), `width` the
// default width in pixels, `hidden` whether the column is hidden until the
// user chooses it (`width` is then its width when shown). The report variant
// of the same column uses the fields differently: `id` 0, `mask` 0, `format`
// the HTML no-wrap flag, `width` the tabular width in characters, `title` the
// built-in title.
struct ColumnDef {
    std::int32_t id;
    std::int32_t mask;
    std::int32_t format;
    std::int32_t width;
    // In a static column table: a string id, or 0 when `title` already holds
    // the text. InitColumns turns a string id into `title`.
    std::int32_t titleId;
    const char16_t* title;
    bool hidden = false;
};

// One row of a static column table: the display definition, then the report
// definition. Rows may stand in any order; each lands at the index given by
// the display definition's `id`.
struct ColumnTableRow {
    ColumnDef display;
    ColumnDef report;
};

// One entry of the column layout, 4 bytes.
struct ColumnPlacement {
    std::int16_t width;     // pixels; 0 = hidden
    std::int16_t position;  // display position, 0 = leftmost
};
static_assert(sizeof(ColumnPlacement) == 4, "a placement is stored as 4 bytes");

// The column layout of one list: one placement per column, in column-number
// order. The list control reads and shows it (ReadColumnState and
// ApplyColumnState, itemlist/win32/ItemListControl.h).
struct ColumnState {
    ColumnPlacement* entries = nullptr;
    std::int32_t count = 0;

    // `count` entries, each width 100 at the position of its column number
    // (InitColumns then hides the columns hidden until chosen).
    // False (and no entries) when storage cannot be had.
    bool Create(std::int32_t entryCount);
    void Release();
};

// Sort key: bits 0 to 11 the column number, bit 12 descending.
using SortKey = std::int32_t;
constexpr SortKey kSortColumnMask = 0xFFF;
constexpr SortKey kSortDescending = 0x1000;
