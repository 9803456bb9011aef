// Sorting the item array by keys: the command-line export sorts the records
// themselves (the window sorts only the control's rows).

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "Limits.h"
#include "base/Permute.h"
#include "base/TextCompare.h"
#include "itemlist/ItemList.h"
#include "itemlist/TextOrder.h"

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

    if (commandLineSortKeyCount >= limits::kCommandLineSortKeys) return false;
    commandLineSortKeys[commandLineSortKeyCount++] = column | (descending ? kSortDescending : 0);
    return true;
}

namespace {

// Compares two items by the list's command-line sort keys: the first key
// that tells them apart decides. `textOf(side, key, column)` gives the text
// of item a (side 0) or b (side 1) in a column compared by text; texts are
// compared cut to `limit` characters, as the text buffers hold them.
// Keys before `firstKey` are not looked at (they are known to tie).
template <typename TextOf>
std::int32_t CompareByKeys(const ItemList& list, const ListItem* a, const ListItem* b, std::size_t limit,
                           TextOf textOf, std::int32_t firstKey = 0) {
    std::int32_t result = 0;
    for (std::int32_t k = firstKey; k < list.commandLineSortKeyCount && result == 0; ++k) {
        SortKey key = list.commandLineSortKeys[k];
        std::int32_t column = key & kSortColumnMask;
        result = a->Compare(column, b);
        if (result == kCompareByText) {
            std::u16string_view textA = textOf(0, k, column);
            std::u16string_view textB = textOf(1, k, column);
            result = CompareTextsNoCase(textA.substr(0, limit), textB.substr(0, limit));
        }
        if (key & kSortDescending) result = -result;
    }
    return result;
}

}  // namespace

std::int32_t ItemList::CompareItemsByKeys(const ListItem* a, const ListItem* b) {
    std::size_t limit = std::size_t(GetTextBufferSize() > 0 ? GetTextBufferSize() - 1 : 0);
    return CompareByKeys(*this, a, b, limit, [&](std::int32_t side, std::int32_t, std::int32_t column) {
        return ItemTextView(side ? b : a, column, side);
    });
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
    const SortKey firstKey = commandLineSortKeys[0];
    const std::int32_t firstColumn = firstKey & kSortColumnMask;
    bool byText = true;   // the first key orders every item by its text
    for (std::int32_t i = 0; i < itemCount && byText; ++i)
        byText = recordAt(i)->Compare(firstColumn, recordAt(i)) == kCompareByText;

    // A comparison sort asks for each item's text about log2(n) times: a text
    // the list keeps (one not written into a scratch buffer) is fetched and
    // measured once per item and key for the whole sort. Ordered by one text
    // alone, each item's text is asked for only once per few characters of
    // it, and keeping them would cost 16 bytes an item at the sort's peak.
    const std::size_t limit = std::size_t(GetTextBufferSize() > 0 ? GetTextBufferSize() - 1 : 0);
    const std::size_t keyCount = std::size_t(commandLineSortKeyCount);
    std::vector<std::u16string_view> kept;   // null data: not fetched yet
    if (keyCount > 1 || !byText) kept.resize(std::size_t(itemCount) * keyCount);
    // Item `item`'s text for key `k` (in `column`), read through scratch buffer `side`.
    auto keptText = [&](std::int32_t item, std::int32_t k, std::int32_t column, std::int32_t side) {
        if (kept.empty()) return ItemTextView(recordAt(item), column, side);
        std::u16string_view& slot = kept[std::size_t(item) * keyCount + std::size_t(k)];
        if (slot.data()) return slot;
        const std::u16string_view view = ItemTextView(recordAt(item), column, side);
        if (view.data() != scratchBuffers_[side].text) slot = view;
        return view;
    };
    auto compareFrom = [&](std::int32_t x, std::int32_t y, std::int32_t firstKey) {
        auto textOf = [&](std::int32_t side, std::int32_t k, std::int32_t column) {
            return keptText(side ? y : x, k, column, side);
        };
        return CompareByKeys(*this, recordAt(x), recordAt(y), limit, textOf, firstKey);
    };

    if (!byText) {
        std::stable_sort(order.begin(), order.end(),
                         [&](std::int32_t x, std::int32_t y) { return compareFrom(x, y, 0) < 0; });
    } else {
        // The first key's texts are ordered a few characters at a time
        // (itemlist/TextOrder.h); a run whose texts agree on the whole first
        // key is ordered by the other keys. Stable sorts keep items that tie
        // on every key in their order, as a stable sort by all keys would.
        const bool descending = (firstKey & kSortDescending) != 0;
        OrderByText(
            order.data(), order.size(), descending,
            [&](std::int32_t item) { return keptText(item, 0, firstColumn, 0).substr(0, limit); },
            [&](std::size_t begin, std::size_t end) {
                if (keyCount > 1)
                    std::stable_sort(order.begin() + std::ptrdiff_t(begin), order.begin() + std::ptrdiff_t(end),
                                     [&](std::int32_t x, std::int32_t y) { return compareFrom(x, y, 1) < 0; });
            },
            [] {});
    }

    std::vector<unsigned char> held(static_cast<std::size_t>(size));
    auto place = [&](std::size_t i) { return static_cast<void*>(recordAt(std::int32_t(i))); };
    PermuteInPlace(
        order.size(), [&](std::size_t j) -> std::int32_t& { return order[j]; },
        [&](std::size_t j) { std::memcpy(held.data(), place(j), std::size_t(size)); },
        [&](std::size_t to, std::size_t from) { std::memcpy(place(to), place(from), std::size_t(size)); },
        [&](std::size_t to) { std::memcpy(place(to), held.data(), std::size_t(size)); });
}
