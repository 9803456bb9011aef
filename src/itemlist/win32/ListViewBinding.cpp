// The binding of an ItemList to the window's report-style list control: the
// columns, the image lists, the rows, the selection, the sort with its header
// arrow, the status text and the view options.
//
// The control is a virtual list (LVS_OWNERDATA): it keeps the rows' states,
// viewRows keeps each row's record index, and the cells are asked for when
// they are drawn (HandleListNotification). Every look-up from a row to its
// record goes through ItemAtRow. An ordinary list control, which stores the
// text of every cell, took about 7 s under Wine to be filled with 100 000
// rows, and a second to show the 50 000 rows read before a Stop; this one is
// filled by setting its row count.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "base/TextCompare.h"
#include "itemlist/ItemList.h"
#include "itemlist/TextOrder.h"
#include "itemlist/win32/ListViewBinding.h"
#include "platform/win32/WideCast.h"
#include "settings/AppOptions.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"

static_assert(LVIS_FOCUSED == kRowFocused && LVIS_SELECTED == kRowSelected, "the row state bits are the control's");

namespace {

HWND Control(platform::WindowHandle handle) { return static_cast<HWND>(handle); }
HIMAGELIST ImageList(platform::ImageListHandle handle) { return static_cast<HIMAGELIST>(handle); }

constexpr int kSmallImagePixels = 16;    // at 96 DPI
constexpr int kLargeImagePixels = 32;
constexpr int kHeaderImagePixels = 16;

// The row after `row` (-1: from the top) whose state has `flag`; -1 when none.
std::int32_t NextRowWith(HWND control, std::int32_t row, UINT flag) {
    return std::int32_t(SendMessageW(control, LVM_GETNEXTITEM, WPARAM(row), LPARAM(flag)));
}

// The system's image list of file-type icons in the asked size: the one the
// shell hands out with the icon index of the Windows folder.
HIMAGELIST SystemImageList(UINT sizeFlag) {
    wchar_t folder[MAX_PATH] = L"";
    if (!GetWindowsDirectoryW(folder, MAX_PATH)) folder[0] = 0;
    SHFILEINFOW info{};
    return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(folder, 0, &info, sizeof info, SHGFI_SYSICONINDEX | sizeFlag));
}

}  // namespace

void ItemList::InsertColumns() {
    if (!listView) return;
    for (std::int32_t c = 0; c < columnCount; ++c) {
        LVCOLUMNW column{};
        column.mask = UINT(columns[c].mask);
        column.fmt = columns[c].format;
        column.cx = ScaleForWindow(Control(listView), columns[c].width);
        column.pszText = const_cast<wchar_t*>(W(columns[c].title ? columns[c].title : u""));
        SendMessageW(Control(listView), LVM_INSERTCOLUMNW, WPARAM(c), LPARAM(&column));
    }
}

void ItemList::CreateImageLists() {
    if (!listView) return;
    HWND control = Control(listView);
    if (useSmallImages) {
        if (useSystemImageList) {
            smallImages = SystemImageList(SHGFI_SMALLICON);
            // The system's list belongs to the process: the control must not
            // destroy it when the control itself goes.
            SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | LVS_SHAREIMAGELISTS);
        } else {
            const int size = ScaleForWindow(control, kSmallImagePixels);
            smallImages = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
        }
        SendMessageW(control, LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(smallImages));
    }
    // A row's overlay is asked for with its image (HandleListNotification).
    SendMessageW(control, LVM_SETCALLBACKMASK, LVIS_OVERLAYMASK, 0);
    if (useLargeImages) {
        if (useSystemImageList) {
            largeImages = SystemImageList(SHGFI_LARGEICON);
        } else {
            const int size = ScaleForWindow(control, kLargeImagePixels);
            largeImages = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
        }
        SendMessageW(control, LVM_SETIMAGELIST, LVSIL_NORMAL, LPARAM(largeImages));
    }

    // The header's sort arrows: image 0 up (ascending), image 1 down.
    if (headerImages) ImageList_Destroy(ImageList(headerImages));
    const int size = ScaleForWindow(control, kHeaderImagePixels);
    HIMAGELIST arrows = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
    headerImages = arrows;
    if (!arrows) return;
    for (int id : {IDB_SORT_ASCENDING, IDB_SORT_DESCENDING}) {
        auto bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, size, size, LR_LOADMAP3DCOLORS));
        if (!bitmap) continue;
        ImageList_AddMasked(arrows, bitmap, GetSysColor(COLOR_BTNFACE));
        DeleteObject(bitmap);
    }
    HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
    if (header) SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL, LPARAM(arrows));
}

void ItemList::ReleaseImageLists() {
    if (!headerImages) return;
    HWND header = listView ? reinterpret_cast<HWND>(SendMessageW(Control(listView), LVM_GETHEADER, 0, 0)) : nullptr;
    if (header && IsWindow(header)) SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL, 0);
    ImageList_Destroy(ImageList(headerImages));
    headerImages = nullptr;
}

std::int32_t ItemList::RowCount() { return listView ? viewRows.count : 0; }

ListItem* ItemList::ItemAtRow(std::int32_t row, std::int32_t* index) {
    if (index) *index = -1;
    if (!listView || row < 0 || row >= viewRows.count) return nullptr;
    const std::int32_t item = viewRows.items[row];
    if (item < 0 || item >= itemCount) return nullptr;
    if (index) *index = item;
    return ItemAt(item);
}

void ItemList::SetRowState(std::int32_t row, std::uint32_t state, std::uint32_t mask) {
    if (!listView) return;
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(Control(listView), LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

// Every row changes at once: with repainting on, the control would repaint
// row by row (seconds for 100 000 rows under Wine); off, it repaints once.
void ItemList::SelectAll() {
    const bool repaint = repaintOn_;
    if (repaint) SetRedraw(false);
    SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    if (repaint) SetRedraw(true);
}

void ItemList::DeselectAll() {
    const bool repaint = repaintOn_;
    if (repaint) SetRedraw(false);
    SetRowState(-1, 0, LVIS_SELECTED);
    if (repaint) SetRedraw(true);
}

bool ItemList::IsRowSelected(std::int32_t row) {
    if (!listView) return false;
    return SendMessageW(Control(listView), LVM_GETITEMSTATE, WPARAM(row), LVIS_SELECTED) != 0;
}

std::int32_t ItemList::SelectedCount() {
    if (!listView) return 0;
    return std::int32_t(SendMessageW(Control(listView), LVM_GETSELECTEDCOUNT, 0, 0));
}

std::int32_t ItemList::FirstSelectedRow(std::int32_t* index) {
    if (index) *index = -1;
    if (!listView) return -1;
    // The control's own search from the top finds the row a scan from row 0 would.
    const std::int32_t row = NextRowWith(Control(listView), -1, LVNI_SELECTED);
    if (row >= 0 && index) ItemAtRow(row, index);
    return row;
}

ListItem* ItemList::SingleSelectedItem() {
    if (SelectedCount() != 1) return nullptr;
    return ItemAtRow(FirstSelectedRow());
}

void ItemList::SetControlRowCount() {
    SendMessageW(Control(listView), LVM_SETITEMCOUNT, WPARAM(viewRows.count), LVSICF_NOSCROLL);
}

void ItemList::AddRow(ListItem* item, std::int32_t index) {
    if (!listView || !item) return;
    item->image = GetItemImage(item);
    item->overlay = GetItemOverlay(item);
    if (!viewRows.append(index)) return;
    SetControlRowCount();
}

void ItemList::DeleteAllRows() {
    viewRows.count = 0;
    if (listView) SendMessageW(Control(listView), LVM_DELETEALLITEMS, 0, 0);
}

void ItemList::UpdateRowTexts(const ListItem* item, std::int32_t row) {
    if (!listView || !item) return;
    SendMessageW(Control(listView), LVM_REDRAWITEMS, WPARAM(row), LPARAM(row));
}

void ItemList::UpdateRowImage(ListItem* item, std::int32_t row) {
    if (!listView || !item) return;
    const std::int32_t image = GetItemImage(item);
    const std::int32_t overlay = GetItemOverlay(item);
    if (image == item->image && overlay == item->overlay) return;
    item->image = image;
    item->overlay = overlay;
    SendMessageW(Control(listView), LVM_REDRAWITEMS, WPARAM(row), LPARAM(row));
}

void ItemList::RefreshAllRowTexts() {
    // Only the rows in sight are drawn, and each is drawn from its record.
    if (listView) InvalidateRect(Control(listView), nullptr, FALSE);
}

void ItemList::RestoreRowStates(const unsigned char* selected, std::int32_t focused) {
    const bool repaint = repaintOn_;
    if (repaint) SetRedraw(false);
    SetRowState(-1, 0, selected ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_FOCUSED);
    for (std::int32_t row = 0; row < viewRows.count; ++row) {
        const std::int32_t item = viewRows.items[row];
        UINT state = 0;
        if (selected && item >= 0 && item < itemCount && selected[item]) state |= LVIS_SELECTED;
        if (item == focused) state |= LVIS_FOCUSED;
        if (state) SetRowState(row, state, state);
    }
    if (repaint) SetRedraw(true);
}

namespace {

// The records of the selected rows (empty when all rows or none are
// selected: moving rows cannot change that) and of the focused row.
struct RowStates {
    std::vector<unsigned char> selected;
    std::int32_t focused = -1;
};

RowStates SaveRowStates(ItemList& list) {
    RowStates states;
    HWND control = Control(list.listView);
    const std::int32_t count = list.SelectedCount();
    if (count > 0 && count < list.viewRows.count) {
        states.selected.assign(std::size_t(list.itemCount), 0);
        std::int32_t index = -1;
        for (std::int32_t row = -1; (row = NextRowWith(control, row, LVNI_SELECTED)) >= 0;)
            if (list.ItemAtRow(row, &index)) states.selected[std::size_t(index)] = 1;
    }
    list.ItemAtRow(NextRowWith(control, -1, LVNI_FOCUSED), &states.focused);
    return states;
}

}  // namespace

void ItemList::SyncListView(bool applySortAndSelection) {
    if (!listView) return;
    for (std::int32_t i = 0; i < itemCount; ++i) {
        ListItem* item = ItemAt(i);
        item->pendingMark = IncludeItemInView(item, i) ? 1 : 0;
    }
    // A row's states belong to its number: when rows go, the others move up.
    bool rowsGo = false;
    for (std::int32_t row = 0; row < viewRows.count && !rowsGo; ++row) {
        const std::int32_t index = viewRows.items[row];
        rowsGo = index < 0 || index >= itemCount || ItemAt(index)->pendingMark == 0;
    }
    RowStates states;
    if (rowsGo) states = SaveRowStates(*this);

    // Kept rows stay in their order; the rows of records no longer in view go.
    std::int32_t kept = 0;
    for (std::int32_t row = 0; row < viewRows.count; ++row) {
        const std::int32_t index = viewRows.items[row];
        if (index < 0 || index >= itemCount) continue;
        ListItem* item = ItemAt(index);
        if (item->pendingMark == 0) continue;
        item->pendingMark = 0;   // it has its row already
        UpdateRowImage(item, kept);
        viewRows.items[kept++] = index;
    }
    viewRows.count = kept;
    // Records without a row get one at the end, in array order.
    if (viewRows.growthStep < itemCount) viewRows.growthStep = itemCount;   // one growth for a whole load
    for (std::int32_t i = 0; i < itemCount; ++i) {
        ListItem* item = ItemAt(i);
        if (item->pendingMark != 1) continue;
        item->image = GetItemImage(item);
        item->overlay = GetItemOverlay(item);
        if (!viewRows.append(i)) break;
    }
    SetControlRowCount();
    if (rowsGo) RestoreRowStates(states.selected.empty() ? nullptr : states.selected.data(), states.focused);
    InvalidateRect(Control(listView), nullptr, FALSE);

    if (!applySortAndSelection) return;
    if (sortOnSync == 1) SortList(sortKey, true);
    if (selectFirstOnSync == 1) SetRowState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

void ItemList::SortList(SortKey key, bool keepDirection) {
    key = NextSortKey(sortKey, key, keepDirection);
    sortKey = key;
    if (!listView) return;
    HWND header = reinterpret_cast<HWND>(SendMessageW(Control(listView), LVM_GETHEADER, 0, 0));
    if (header && SendMessageW(header, HDM_GETIMAGELIST, 0, 0)) {
        // The header item's index is the column number, wherever the column is shown.
        for (std::int32_t c = 0; c < columnCount; ++c) {
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            if (!SendMessageW(header, HDM_GETITEMW, WPARAM(c), LPARAM(&item))) continue;
            item.fmt = (item.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
            const std::int32_t column = key & kSortColumnMask;
            if (c == column) {
                item.mask |= HDI_IMAGE;
                item.fmt |= HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
                item.iImage = (key & kSortDescending) ? descendingImage : ascendingImage;
            }
            SendMessageW(header, HDM_SETITEMW, WPARAM(c), LPARAM(&item));
        }
    }
    activeSortKey = key;
    if (viewRows.count < 2) return;
    // The selected and focused rows move with their records; rows that
    // compare equal keep their order; the list is not scrolled.
    const std::int32_t column = key & kSortColumnMask;
    if (column >= columnCount) return;   // every pair compares equal: nothing moves
    const RowStates states = SaveRowStates(*this);
    bool byText = true;   // every row's record orders this column by its text
    for (std::int32_t row = 0; row < viewRows.count && byText; ++row) {
        const ListItem* item = ItemAtRow(row);
        byText = item && CompareItems(column, item, item) == kCompareByText;
    }
    if (byText) {
        // A few characters at a time: long shared beginnings (URLs) are read once.
        const std::size_t limit = std::size_t(GetTextBufferSize() > 0 ? GetTextBufferSize() - 1 : 0);
        OrderByText(
            viewRows.items, std::size_t(viewRows.count), (key & kSortDescending) != 0,
            [&](std::int32_t item) { return std::u16string_view(ItemText(ItemAt(item), column, 0)).substr(0, limit); },
            [](std::size_t, std::size_t) {});   // equal texts keep their order
    } else {
        std::stable_sort(viewRows.items, viewRows.items + viewRows.count,
                         [this](std::int32_t a, std::int32_t b) { return CompareRows(a, b) < 0; });
    }
    RestoreRowStates(states.selected.empty() ? nullptr : states.selected.data(), states.focused);
    InvalidateRect(Control(listView), nullptr, FALSE);
}

void ItemList::UpdateStatusText(std::u16string_view note) {
    if (!statusBar) return;
    ShowStatusText(StatusText(RowCount(), SelectedCount(), note).c_str());
}

void ItemList::SetRedraw(bool on) {
    repaintOn_ = on;
    if (!listView) return;
    SendMessageW(Control(listView), WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on) InvalidateRect(Control(listView), nullptr, TRUE);
}

void ItemList::SetExtendedStyle(std::uint32_t bits, bool on) {
    if (!listView) return;
    auto style = DWORD(SendMessageW(Control(listView), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    style = on ? (style | bits) : (style & ~DWORD(bits));
    SendMessageW(Control(listView), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style));
}

void ItemList::ApplyViewOptions(const AppOptions& options) {
    SetExtendedStyle(LVS_EX_GRIDLINES, options.showGridLines != 0);
    SetExtendedStyle(LVS_EX_INFOTIP, options.showInfoTip != 0);
}

void ItemList::AutoSizeColumns() {
    if (!listView) return;
    for (std::int32_t c = 0; c < columnCount; ++c) {
        const auto width = SendMessageW(Control(listView), LVM_GETCOLUMNWIDTH, WPARAM(c), 0);
        if (width > 0) SendMessageW(Control(listView), LVM_SETCOLUMNWIDTH, WPARAM(c), LVSCW_AUTOSIZE);
    }
    // The widths changed: the order last, so that the cells follow their headers.
    SetColumnOrder(Control(listView), ColumnOrder(Control(listView)));
}

std::vector<int> ColumnOrder(HWND control) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
    const int count = header ? int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    std::vector<int> order(std::size_t(count > 0 ? count : 0));
    if (order.empty() || !SendMessageW(header, HDM_GETORDERARRAY, WPARAM(order.size()), LPARAM(order.data())))
        order.clear();
    return order;
}

bool SetColumnOrder(HWND control, const std::vector<int>& order) {
    if (order.empty()) return false;
    SendMessageW(control, LVM_SETCOLUMNORDERARRAY, WPARAM(order.size()), LPARAM(order.data()));
    return ColumnOrder(control) == order;
}

void ItemList::FocusList() {
    if (listView) SetFocus(Control(listView));
}

void ItemList::EnsureRowVisible(std::int32_t row) {
    if (listView) SendMessageW(Control(listView), LVM_ENSUREVISIBLE, WPARAM(row), FALSE);   // FALSE: wholly
}

// ---------------------------------------------------------------- the control's questions

namespace {

void AnswerDisplayInfo(ItemList& list, NMLVDISPINFOW& request) {
    LVITEMW& cell = request.item;
    const ListItem* item = list.ItemAtRow(cell.iItem);
    if (!item) {
        if ((cell.mask & LVIF_TEXT) && cell.pszText && cell.cchTextMax > 0) cell.pszText[0] = 0;
        return;
    }
    if ((cell.mask & LVIF_TEXT) && cell.pszText && cell.cchTextMax > 0)
        lstrcpynW(cell.pszText, W(list.ItemText(item, cell.iSubItem, 0)), cell.cchTextMax);
    if (cell.mask & LVIF_IMAGE) cell.iImage = item->image;
    if (cell.mask & LVIF_INDENT) cell.iIndent = list.GetItemIndent(item);
    if ((cell.mask & LVIF_STATE) && item->overlay >= 0) {
        cell.state = (cell.state & ~LVIS_OVERLAYMASK) | INDEXTOOVERLAYMASK(item->overlay);
        cell.stateMask |= LVIS_OVERLAYMASK;
    }
}

// Whether the first column of `row` begins with `typed` (or is it, for a whole match), A-Z folded.
bool RowMatches(ItemList& list, std::int32_t row, std::u16string_view typed, bool partial) {
    const ListItem* item = list.ItemAtRow(row);
    if (!item) return false;
    std::u16string_view text = list.ItemText(item, 0, 0);
    if (partial) text = text.substr(0, typed.size());
    return CompareTextsNoCase(text, typed) == 0;
}

LRESULT FindRow(ItemList& list, const NMLVFINDITEMW& request) {
    const LVFINDINFOW& find = request.lvfi;
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz) return -1;
    const std::u16string_view typed(U(find.psz));
    const bool partial = (find.flags & LVFI_PARTIAL) != 0;
    const std::int32_t rows = list.RowCount();
    std::int32_t start = request.iStart;
    if (start < 0 || start >= rows) start = 0;
    for (std::int32_t row = start; row < rows; ++row)
        if (RowMatches(list, row, typed, partial)) return row;
    if (find.flags & LVFI_WRAP)
        for (std::int32_t row = 0; row < start; ++row)
            if (RowMatches(list, row, typed, partial)) return row;
    return -1;
}

}  // namespace

bool HandleListNotification(ItemList& list, const NMHDR* header, LRESULT& result) {
    if (!header || header->hwndFrom != Control(list.listView)) return false;
    switch (header->code) {
        case LVN_GETDISPINFOW:
            AnswerDisplayInfo(list, *reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header)));
            result = 0;
            return true;
        case LVN_ODFINDITEMW:
            result = FindRow(list, *reinterpret_cast<const NMLVFINDITEMW*>(header));
            return true;
        default:
            return false;
    }
}
