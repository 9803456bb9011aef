// The rows of an ItemList: their records, their states, the sync with the
// records, the sort, and the status text. Everything here is data; the view
// is told what changed (itemlist/ItemListView.h).

#include <algorithm>
#include <string>
#include <vector>

#include "Limits.h"
#include "base/TextCompare.h"
#include "i18n/GetString.h"
#include "i18n/StringIds.h"
#include "itemlist/ItemList.h"
#include "itemlist/ItemListView.h"
#include "itemlist/TextOrder.h"

SortKey ItemList::NextSortKey(SortKey current, SortKey key, bool keepDirection) {
    if (keepDirection) return key;
    // A click on the sorted column turns its direction round; a click on any
    // other column starts that column ascending.
    if ((current & kSortColumnMask) == key) return current ^ kSortDescending;
    return key;
}

std::int32_t ItemList::CompareRows(SortKey key, std::int32_t a, std::int32_t b) {
    const std::int32_t column = key & kSortColumnMask;
    if (a < 0 || b < 0 || a >= itemCount || b >= itemCount || column >= columnCount) return 0;
    const ListItem* first = ItemAt(a);
    const ListItem* second = ItemAt(b);
    std::int32_t result = CompareItems(column, first, second);
    if (result == kCompareByText) result = CompareTextsNoCase(ItemText(first, column, 0), ItemText(second, column, 1));
    if (key & kSortDescending) result = -result;
    return result;
}

std::u16string ItemList::StatusText(std::int32_t rows, std::int32_t selected, std::u16string_view note) {
    std::u16string text = FormatCountText(GetString(kStrItemCount), rows);
    if (selected > 0) text += FormatCountText(GetString(kStrSelectedCount), selected);
    if (!note.empty()) {
        text += u"  -  ";
        text += note;
        if (text.size() > std::size_t(limits::kStatusTextChars - 1)) text.resize(limits::kStatusTextChars - 1);
    }
    return text;
}

void ItemList::UpdateStatusText(std::u16string_view note) {
    if (view_) view_->ShowStatusText(StatusText(RowCount(), SelectedCount(), note).c_str());
}

// ---------------------------------------------------------------- rows and their states

ListItem* ItemList::ItemAtRow(std::int32_t row, std::int32_t* index) const {
    if (index) *index = -1;
    if (row < 0 || row >= rows_.count) return nullptr;
    const std::int32_t item = rows_.items[row];
    if (item < 0 || item >= itemCount) return nullptr;
    if (index) *index = item;
    return ItemAt(item);
}

std::uint32_t ItemList::RowState(std::int32_t row) const {
    if (row < 0 || row >= rows_.count) return 0;
    std::uint32_t state = rowSelected_[std::size_t(row)] ? kRowSelected : 0;
    if (row == focusedRow_) state |= kRowFocused;
    return state;
}

std::int32_t ItemList::FirstSelectedRow(std::int32_t* index) const {
    if (index) *index = -1;
    if (selectedCount_ <= 0) return -1;
    const auto at = std::find(rowSelected_.begin(), rowSelected_.end(), std::uint8_t(1));
    if (at == rowSelected_.end()) return -1;
    const auto row = std::int32_t(at - rowSelected_.begin());
    if (index) ItemAtRow(row, index);
    return row;
}

ListItem* ItemList::SingleSelectedItem() const {
    if (SelectedCount() != 1) return nullptr;
    return ItemAtRow(FirstSelectedRow());
}

void ItemList::MoveFocus(std::int32_t row) { focusedRow_ = row; }

void ItemList::NoteRowStates(std::int32_t first, std::int32_t last, std::uint32_t state, std::uint32_t mask) {
    if (first < 0) {
        first = 0;
        last = rows_.count - 1;
        // The focus is on one row at most: "every row" can only take it away.
        if ((mask & kRowFocused) && !(state & kRowFocused)) MoveFocus(-1);
        mask &= ~kRowFocused;
    }
    if (last >= rows_.count) last = rows_.count - 1;
    for (std::int32_t row = first; row <= last; ++row) {
        if (mask & kRowSelected) {
            const std::uint8_t selected = (state & kRowSelected) ? 1 : 0;
            std::uint8_t& was = rowSelected_[std::size_t(row)];
            selectedCount_ += std::int32_t(selected) - std::int32_t(was);
            was = selected;
        }
        if (mask & kRowFocused) {
            if (state & kRowFocused)
                MoveFocus(row);
            else if (focusedRow_ == row)
                MoveFocus(-1);
        }
    }
}

void ItemList::SetRowState(std::int32_t row, std::uint32_t state, std::uint32_t mask) {
    if (row < -1 || row >= rows_.count) return;
    NoteRowStates(row, row, state, mask);
    if (view_) view_->RowStatesChanged(row, mask);
}

void ItemList::DeleteAllRows() {
    rows_.count = 0;
    rowSelected_.clear();
    selectedCount_ = 0;
    focusedRow_ = -1;
    if (view_) view_->RowsChanged(false);
}

void ItemList::RefreshAllRowTexts() {
    if (view_) view_->RowTextsChanged(-1);
}

void ItemList::SyncRows(bool applySortAndSelection) {
    for (std::int32_t i = 0; i < itemCount; ++i) {
        ListItem* item = ItemAt(i);
        item->pendingMark = IncludeItemInView(item, i) ? 1 : 0;
    }
    // Kept rows stay in their order with their states; the rows of records
    // no longer in view go, and the rows after them move up.
    bool rowsGo = false;
    std::int32_t kept = 0;
    std::int32_t focused = -1;
    for (std::int32_t row = 0; row < rows_.count; ++row) {
        const std::int32_t index = rows_.items[row];
        ListItem* item = index >= 0 && index < itemCount ? ItemAt(index) : nullptr;
        if (!item || item->pendingMark == 0) {
            rowsGo = true;
            continue;
        }
        item->pendingMark = 0;   // it has its row already
        const std::int32_t image = GetItemImage(item);
        const std::int32_t overlay = GetItemOverlay(item);
        if (image != item->image || overlay != item->overlay) {
            item->image = image;
            item->overlay = overlay;
            if (view_) view_->RowTextsChanged(kept);
        }
        if (row == focusedRow_) focused = kept;
        rowSelected_[std::size_t(kept)] = rowSelected_[std::size_t(row)];
        rows_.items[kept++] = index;
    }
    rows_.count = kept;
    rowSelected_.resize(std::size_t(kept));
    focusedRow_ = focused;
    // Records without a row get one at the end, in array order.
    if (rows_.growthStep < itemCount) rows_.growthStep = itemCount;   // one growth for a whole load
    for (std::int32_t i = 0; i < itemCount; ++i) {
        ListItem* item = ItemAt(i);
        if (item->pendingMark != 1) continue;
        item->image = GetItemImage(item);
        item->overlay = GetItemOverlay(item);
        if (!rows_.append(i)) break;
    }
    rowSelected_.resize(std::size_t(rows_.count), 0);
    selectedCount_ = std::int32_t(std::count(rowSelected_.begin(), rowSelected_.end(), std::uint8_t(1)));
    // A row's states belong to its number in the view: when rows went, the
    // others' states moved with them.
    if (view_) view_->RowsChanged(rowsGo);
    if (progress) progress->Working();

    if (!applySortAndSelection) return;
    if (sortOnSync_) SortList(sortKey, true);
    if (progress) progress->Working();
    if (selectFirstOnSync_) SetRowState(0, kRowFocused | kRowSelected, kRowFocused | kRowSelected);
}

void ItemList::SortList(SortKey key, bool keepDirection) {
    key = NextSortKey(sortKey, key, keepDirection);
    sortKey = key;
    if (view_) view_->SortKeyChanged(key);
    if (rows_.count < 2) return;
    const std::int32_t column = key & kSortColumnMask;
    if (column >= columnCount) return;   // every pair compares equal: nothing moves

    // The selected and focused rows move with their records (when all rows
    // or none are selected, a move changes nothing of the selection).
    const bool someSelected = selectedCount_ > 0 && selectedCount_ < rows_.count;
    std::vector<std::uint8_t> selectedItems;
    if (someSelected) {
        selectedItems.assign(std::size_t(itemCount), 0);
        for (std::int32_t row = 0; row < rows_.count; ++row) {
            const std::int32_t index = rows_.items[row];
            if (rowSelected_[std::size_t(row)] && index >= 0 && index < itemCount) selectedItems[std::size_t(index)] = 1;
        }
    }
    std::int32_t focusedItem = -1;
    ItemAtRow(focusedRow_, &focusedItem);

    bool byText = true;   // every row's record orders this column by its text
    for (std::int32_t row = 0; row < rows_.count && byText; ++row) {
        const ListItem* item = ItemAtRow(row);
        byText = item && CompareItems(column, item, item) == kCompareByText;
    }
    if (byText) {
        // A few characters at a time: long shared beginnings (URLs) are read once.
        const std::size_t limit = std::size_t(GetTextBufferSize() > 0 ? GetTextBufferSize() - 1 : 0);
        OrderByText(
            rows_.items, std::size_t(rows_.count), (key & kSortDescending) != 0,
            [&](std::int32_t item) { return std::u16string_view(ItemText(ItemAt(item), column, 0)).substr(0, limit); },
            [](std::size_t, std::size_t) {},   // equal texts keep their order
            [this] {
                if (progress) progress->Working();
            });
    } else {
        std::stable_sort(rows_.items, rows_.items + rows_.count,
                         [this, key](std::int32_t a, std::int32_t b) { return CompareRows(key, a, b) < 0; });
    }

    focusedRow_ = -1;
    for (std::int32_t row = 0; row < rows_.count; ++row) {
        const std::int32_t index = rows_.items[row];
        const bool valid = index >= 0 && index < itemCount;
        if (someSelected) rowSelected_[std::size_t(row)] = valid && selectedItems[std::size_t(index)] ? 1 : 0;
        if (valid && index == focusedItem) focusedRow_ = row;
    }
    if (progress) progress->Working();
    if (view_) view_->RowsChanged(true);
}
