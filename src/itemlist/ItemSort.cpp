// Sorting the item array by keys: the command-line export sorts the records
// themselves (the window sorts only the control's rows).

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "itemlist/ItemList.h"
#include "itemlist/TextCompare.h"

namespace {

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The text of a title field that may be missing.
std::u16string_view TitleOf(const ColumnDef* columns, std::int32_t c) {
    return (columns && columns[c].title) ? columns[c].title : u"";
}

}  // namespace

bool ItemList::AddSortKey(const char16_t* value, bool descending) {
    std::u16string_view text = value ? value : u"";
    BuildDisplayOrder();

    std::int32_t column = -1;
    if (!text.empty() && IsDecimalDigit(text[0]) && text.size() <= 2) {
        // A display position: the leading digits of the value.
        std::int32_t n = 0;
        for (char16_t c : text) {
            if (!IsDecimalDigit(c)) break;
            n = n * 10 + (c - u'0');
        }
        column = (n < visibleColumnCount) ? displayOrder[n] : 0;
    } else {
        // An exact title, then a title containing the value; the last column that matches wins.
        for (std::int32_t c = 0; c < columnCount; ++c)
            if (CompareTextsNoCase(TitleOf(columns, c), text) == 0 ||
                CompareTextsNoCase(TitleOf(reportColumns, c), text) == 0)
                column = c;
        if (column < 0)
            for (std::int32_t c = 0; c < columnCount; ++c)
                if (ContainsNoCase(TitleOf(columns, c), text) || ContainsNoCase(TitleOf(reportColumns, c), text))
                    column = c;
        if (column < 0) column = 0;
    }

    if (commandLineSortKeyCount >= kMaxCommandLineSortKeys) return false;
    commandLineSortKeys[commandLineSortKeyCount++] = column | (descending ? kSortDescending : 0);
    return true;
}

std::int32_t ItemList::CompareItemsByKeys(const ListItem* a, const ListItem* b) {
    // Texts are compared as the 8192-character buffers hold them.
    std::size_t limit = std::size_t(GetTextBufferSize() > 0 ? GetTextBufferSize() - 1 : 0);
    std::int32_t result = 0;
    for (std::int32_t k = 0; k < commandLineSortKeyCount && result == 0; ++k) {
        SortKey key = commandLineSortKeys[k];
        std::int32_t column = key & kSortColumnMask;
        result = a->Compare(column, b);
        if (result == kCompareByText) {
            std::u16string_view textA = ItemText(a, column, 0);
            std::u16string_view textB = ItemText(b, column, 1);
            result = CompareTextsNoCase(textA.substr(0, limit), textB.substr(0, limit));
        }
        if (key & kSortDescending) result = -result;
    }
    return result;
}

void ItemList::SortItemsByKeys() {
    if (commandLineSortKeyCount == 0) {
        commandLineSortKeys[0] = sortKey;
        commandLineSortKeyCount = 1;
    }
    unsigned char* block = *GetItemArray();
    std::int32_t size = GetItemSize();
    if (!block || itemCount < 2 || size <= 0) return;

    // Sort an index (a merge sort: it stays in bounds whatever the compare
    // answers), then move the records into that order in place, one cycle of
    // the permutation at a time, with one record of temporary room.
    std::vector<std::int32_t> order(static_cast<std::size_t>(itemCount));
    for (std::int32_t i = 0; i < itemCount; ++i) order[std::size_t(i)] = i;
    auto recordAt = [&](std::int32_t i) {
        return reinterpret_cast<ListItem*>(block + std::size_t(i) * std::size_t(size));
    };
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
        return CompareItemsByKeys(recordAt(x), recordAt(y)) < 0;
    });

    std::vector<unsigned char> held(static_cast<std::size_t>(size));
    std::vector<bool> placed(static_cast<std::size_t>(itemCount), false);
    for (std::int32_t start = 0; start < itemCount; ++start) {
        if (placed[std::size_t(start)]) continue;
        if (order[std::size_t(start)] == start) {
            placed[std::size_t(start)] = true;
            continue;
        }
        std::memcpy(held.data(), recordAt(start), std::size_t(size));
        std::int32_t to = start;
        for (;;) {
            std::int32_t from = order[std::size_t(to)];
            placed[std::size_t(to)] = true;
            if (from == start) {
                std::memcpy(static_cast<void*>(recordAt(to)), held.data(), std::size_t(size));
                break;
            }
            std::memcpy(static_cast<void*>(recordAt(to)), recordAt(from), std::size_t(size));
            to = from;
        }
    }
}
