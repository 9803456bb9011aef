// The parts of the list-control binding that decide without the control:
// which key a header click sorts by, how two rows compare, and the status
// text. Both builds compile them, so they are tested natively too.

#include <string>

#include "Limits.h"
#include "base/TextCompare.h"
#include "i18n/GetString.h"
#include "i18n/StringIds.h"
#include "itemlist/ItemList.h"

SortKey ItemList::NextSortKey(SortKey current, SortKey key, bool keepDirection) {
    if (keepDirection) return key;
    // A click on the sorted column turns its direction round; a click on any
    // other column starts that column ascending.
    if ((current & kSortColumnMask) == key) return current ^ kSortDescending;
    return key;
}

std::int32_t ItemList::CompareRows(std::int32_t a, std::int32_t b) {
    const std::int32_t column = activeSortKey & kSortColumnMask;
    if (a < 0 || b < 0 || a >= itemCount || b >= itemCount || column >= columnCount) return 0;
    const ListItem* first = ItemAt(a);
    const ListItem* second = ItemAt(b);
    std::int32_t result = CompareItems(column, first, second);
    if (result == kCompareByText) result = CompareTextsNoCase(ItemText(first, column, 0), ItemText(second, column, 1));
    if (activeSortKey & kSortDescending) result = -result;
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
