// The binding of an ItemList to the window's report-style list control: the
// columns, the image lists, the rows and their item data, the selection, the
// sort with its header arrow, the status text and the view options.
//
// Each row's item data is the array index of its record, so every look-up
// from a row to its record goes through ItemAtRow, and a sort in the window
// reorders rows without touching the array.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <climits>

#include "itemlist/ItemList.h"
#include "platform/win32/WideCast.h"
#include "settings/AppOptions.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"

namespace {

HWND Control(platform::WindowHandle handle) { return static_cast<HWND>(handle); }
HIMAGELIST ImageList(platform::ImageListHandle handle) { return static_cast<HIMAGELIST>(handle); }

// The row's overlay image index sits in these state bits (index x 256).
constexpr UINT kOverlayStateMask = 0x300;
constexpr int kSmallImagePixels = 16;    // at 96 DPI
constexpr int kLargeImagePixels = 32;
constexpr int kHeaderImagePixels = 16;

int CALLBACK CompareRowsCallback(LPARAM a, LPARAM b, LPARAM list) {
    return reinterpret_cast<ItemList*>(list)->CompareRows(std::int32_t(a), std::int32_t(b));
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

std::int32_t ItemList::RowCount() {
    if (!listView) return 0;
    return std::int32_t(SendMessageW(Control(listView), LVM_GETITEMCOUNT, 0, 0));
}

ListItem* ItemList::ItemAtRow(std::int32_t row, std::int32_t* index) {
    if (index) *index = -1;
    if (!listView || row < 0) return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(Control(listView), LVM_GETITEMW, 0, LPARAM(&item))) return nullptr;
    if (item.lParam < 0 || item.lParam >= itemCount) return nullptr;
    if (index) *index = std::int32_t(item.lParam);
    return ItemAt(std::int32_t(item.lParam));
}

void ItemList::SetRowState(std::int32_t row, std::uint32_t state, std::uint32_t mask) {
    if (!listView) return;
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(Control(listView), LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

void ItemList::SelectAll() { SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED); }
void ItemList::DeselectAll() { SetRowState(-1, 0, LVIS_SELECTED); }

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
    const auto row = std::int32_t(SendMessageW(Control(listView), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    if (row >= 0 && index) ItemAtRow(row, index);
    return row;
}

ListItem* ItemList::SingleSelectedItem() {
    if (SelectedCount() != 1) return nullptr;
    return ItemAtRow(FirstSelectedRow());
}

void ItemList::AddRow(ListItem* item, std::int32_t index) {
    if (!listView || !item) return;
    item->image = GetItemImage(item);
    item->overlay = GetItemOverlay(item);
    LVITEMW row{};
    row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT;
    // Appended whatever the length: a fixed position such as 65535 would put
    // the rows of a longer list in the middle.
    row.iItem = INT_MAX;
    row.pszText = const_cast<wchar_t*>(W(ItemText(item, 0, 0)));
    row.iImage = item->image;
    row.lParam = index;
    row.iIndent = GetItemIndent(item);
    if (item->overlay >= 0) {
        row.mask |= LVIF_STATE;
        row.state = UINT(item->overlay) << 8;
        row.stateMask = kOverlayStateMask;
    }
    const auto inserted = std::int32_t(SendMessageW(Control(listView), LVM_INSERTITEMW, 0, LPARAM(&row)));
    if (inserted < 0) return;
    // The new row's other cells are empty, so only texts that are not empty
    // differ from them: the comparison of UpdateRowTexts without reading back.
    for (std::int32_t c = 1; c < columnCount; ++c) {
        const char16_t* text = ItemText(item, c, 1);
        if (!text[0]) continue;
        LVITEMW cell{};
        cell.iSubItem = c;
        cell.pszText = const_cast<wchar_t*>(W(text));
        SendMessageW(Control(listView), LVM_SETITEMTEXTW, WPARAM(inserted), LPARAM(&cell));
    }
}

void ItemList::UpdateRowTexts(const ListItem* item, std::int32_t row) {
    if (!listView || !item) return;
    WideBuffer& shown = scratchBuffers[0];
    std::int32_t capacity = GetTextBufferSize();
    if (!shown.text || shown.capacity < capacity) {
        if (!shown.reserve(capacity > 0 ? capacity - 1 : 0)) return;
    }
    if (capacity > shown.capacity) capacity = shown.capacity;
    for (std::int32_t c = 0; c < columnCount; ++c) {
        shown.text[0] = 0;
        LVITEMW cell{};
        cell.iSubItem = c;
        cell.pszText = reinterpret_cast<wchar_t*>(shown.text);
        cell.cchTextMax = capacity;
        SendMessageW(Control(listView), LVM_GETITEMTEXTW, WPARAM(row), LPARAM(&cell));
        const char16_t* wanted = ItemText(item, c, 1);
        if (std::u16string_view(shown.text) == std::u16string_view(wanted)) continue;
        cell.pszText = const_cast<wchar_t*>(W(wanted));
        SendMessageW(Control(listView), LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&cell));
    }
}

void ItemList::UpdateRowImage(ListItem* item, std::int32_t row) {
    if (!listView || !item) return;
    item->image = GetItemImage(item);
    item->overlay = GetItemOverlay(item);
    LVITEMW shown{};
    shown.mask = LVIF_IMAGE;
    shown.iItem = row;
    if (item->overlay >= 0) {
        shown.mask |= LVIF_STATE;
        shown.stateMask = kOverlayStateMask;
    }
    if (!SendMessageW(Control(listView), LVM_GETITEMW, 0, LPARAM(&shown))) return;
    const bool overlaySame = item->overlay < 0 || (UINT(item->overlay) << 8) == (shown.state & kOverlayStateMask);
    if (shown.iImage == item->image && overlaySame) return;
    LVITEMW wanted{};
    wanted.mask = LVIF_IMAGE;
    wanted.iItem = row;
    wanted.iImage = item->image;
    if (item->overlay >= 0) {
        wanted.mask |= LVIF_STATE;
        wanted.state = UINT(item->overlay) << 8;
        wanted.stateMask = kOverlayStateMask;
    }
    SendMessageW(Control(listView), LVM_SETITEMW, 0, LPARAM(&wanted));
}

void ItemList::RefreshAllRowTexts() {
    const std::int32_t rows = RowCount();
    for (std::int32_t row = 0; row < rows; ++row) {
        if (const ListItem* item = ItemAtRow(row)) UpdateRowTexts(item, row);
    }
}

void ItemList::SyncListView(bool applySortAndSelection) {
    if (!listView) return;
    for (std::int32_t i = 0; i < itemCount; ++i) {
        ListItem* item = ItemAt(i);
        item->pendingMark = IncludeItemInView(item, i) ? 1 : 0;
    }
    for (std::int32_t row = RowCount() - 1; row >= 0; --row) {
        ListItem* item = ItemAtRow(row);
        if (!item) continue;
        if (item->pendingMark == 0) {
            SendMessageW(Control(listView), LVM_DELETEITEM, WPARAM(row), 0);
            continue;
        }
        item->pendingMark = 0;   // it has its row already
        UpdateRowTexts(item, row);
        UpdateRowImage(item, row);
    }
    for (std::int32_t i = 0; i < itemCount; ++i) {
        ListItem* item = ItemAt(i);
        if (item->pendingMark == 1) AddRow(item, i);
    }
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
    SendMessageW(Control(listView), LVM_SORTITEMS, WPARAM(this), LPARAM(&CompareRowsCallback));
}

void ItemList::UpdateStatusText() {
    if (!statusBar) return;
    ShowStatusText(StatusText(RowCount(), SelectedCount()).c_str());
}

void ItemList::SetRedraw(bool on) {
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
}

void ItemList::FocusList() {
    if (listView) SetFocus(Control(listView));
}
