// The view of an ItemList in the window's list control
// (itemlist/win32/ItemListControl.h): columns, image lists, rows and their
// states, the sort arrow, the status text, the view options, and the
// control's questions.

#include "itemlist/win32/ItemListControl.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "base/TextCompare.h"
#include "itemlist/ItemList.h"
#include "platform/win32/WideCast.h"
#include "settings/AppOptions.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"

static_assert(LVIS_FOCUSED == kRowFocused && LVIS_SELECTED == kRowSelected, "the row state bits are the control's");

namespace {

constexpr std::int32_t kMaxAppliedWidth = 2000;   // widths from 0 to 1999 are applied
constexpr int kSmallImagePixels = 16;    // at 96 DPI
constexpr int kLargeImagePixels = 32;
constexpr int kHeaderImagePixels = 16;

// The system's image list of file-type icons in the asked size: the one the
// shell hands out with the icon index of the Windows folder.
HIMAGELIST SystemImageList(UINT sizeFlag) {
    wchar_t folder[MAX_PATH] = L"";
    if (!GetWindowsDirectoryW(folder, MAX_PATH)) folder[0] = 0;
    SHFILEINFOW info{};
    return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(folder, 0, &info, sizeof info, SHGFI_SYSICONINDEX | sizeFlag));
}

}  // namespace

ItemListControl::~ItemListControl() { Detach(); }

void ItemListControl::Attach(ItemList& list, HWND control, HWND statusBar) {
    Detach();
    list_ = &list;
    control_ = control;
    statusBar_ = statusBar;
    shownRows_ = -1;
    list.BindView(this);
}

void ItemListControl::Detach() {
    if (list_ && list_->view() == this) list_->BindView(nullptr);
    list_ = nullptr;
}

void ItemListControl::InsertColumns() {
    if (!control_ || !list_) return;
    for (std::int32_t c = 0; c < list_->columnCount; ++c) {
        const ColumnDef& definition = list_->columns[c];
        LVCOLUMNW column{};
        column.mask = UINT(definition.mask);
        column.fmt = definition.format;
        column.cx = definition.hidden ? 0 : ScaleForWindow(control_, definition.width);
        column.pszText = const_cast<wchar_t*>(W(definition.title ? definition.title : u""));
        SendMessageW(control_, LVM_INSERTCOLUMNW, WPARAM(c), LPARAM(&column));
    }
}

void ItemListControl::CreateImageLists() {
    if (!control_) return;
    HWND control = control_;
    if (useSmallImages) {
        if (useSystemImageList) {
            smallImages_ = SystemImageList(SHGFI_SMALLICON);
            // The system's list belongs to the process: the control must not
            // destroy it when the control itself goes.
            SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | LVS_SHAREIMAGELISTS);
        } else {
            const int size = ScaleForWindow(control, kSmallImagePixels);
            smallImages_ = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
        }
        SendMessageW(control, LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(smallImages_));
    }
    // A row's overlay is asked for with its image (HandleNotification).
    SendMessageW(control, LVM_SETCALLBACKMASK, LVIS_OVERLAYMASK, 0);
    if (useLargeImages) {
        if (useSystemImageList) {
            largeImages_ = SystemImageList(SHGFI_LARGEICON);
        } else {
            const int size = ScaleForWindow(control, kLargeImagePixels);
            largeImages_ = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
        }
        SendMessageW(control, LVM_SETIMAGELIST, LVSIL_NORMAL, LPARAM(largeImages_));
    }

    // The header's sort arrows: image 0 up (ascending), image 1 down.
    if (headerImages_) ImageList_Destroy(headerImages_);
    const int size = ScaleForWindow(control, kHeaderImagePixels);
    HIMAGELIST arrows = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
    headerImages_ = arrows;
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

void ItemListControl::ReleaseImageLists() {
    if (!headerImages_) return;
    HWND header = control_ ? reinterpret_cast<HWND>(SendMessageW(control_, LVM_GETHEADER, 0, 0)) : nullptr;
    if (header && IsWindow(header)) SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL, 0);
    ImageList_Destroy(headerImages_);
    headerImages_ = nullptr;
}

// ---------------------------------------------------------------- the rows

void ItemListControl::SetControlState(std::int32_t row, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    const bool was = settingStates_;
    settingStates_ = true;
    SendMessageW(control_, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
    settingStates_ = was;
}

void ItemListControl::RowsChanged(bool statesMoved) {
    if (!control_ || !list_) return;
    const std::int32_t rows = list_->RowCount();
    const bool was = settingStates_;
    settingStates_ = true;   // a shorter list takes the focus and selection off rows that went
    if (rows == 0) {
        SendMessageW(control_, LVM_DELETEALLITEMS, 0, 0);
    } else if (rows != shownRows_) {
        SendMessageW(control_, LVM_SETITEMCOUNT, WPARAM(rows), LVSICF_NOSCROLL);
    }
    settingStates_ = was;
    shownRows_ = rows;
    if (statesMoved) ApplyRowStates();
    InvalidateRect(control_, nullptr, FALSE);
}

void ItemListControl::ApplyRowStates() {
    const std::int32_t rows = list_->RowCount();
    const std::int32_t selected = list_->SelectedCount();
    const bool someSelected = selected > 0 && selected < rows;
    const bool repaint = repaintOn_;
    if (repaint) SetRedraw(false);
    SetControlState(-1, 0, someSelected ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_FOCUSED);
    for (std::int32_t row = 0; row < rows; ++row) {
        UINT state = list_->RowState(row);
        if (!someSelected) state &= ~UINT(LVIS_SELECTED);
        if (state) SetControlState(row, state, state);
    }
    if (repaint) SetRedraw(true);
}

void ItemListControl::RowStatesChanged(std::int32_t row, std::uint32_t mask) {
    if (!control_ || !list_) return;
    if (row >= 0) {
        SetControlState(row, list_->RowState(row), mask);
        return;
    }
    // Every row changes at once: with repainting on, the control would
    // repaint row by row (seconds for 100 000 rows under Wine); off, it
    // repaints once.
    const bool repaint = repaintOn_;
    if (repaint) SetRedraw(false);
    const UINT state = list_->SelectedCount() > 0 ? LVIS_SELECTED : 0;
    SetControlState(-1, state & mask, mask);
    if (repaint) SetRedraw(true);
}

void ItemListControl::RowTextsChanged(std::int32_t row) {
    if (!control_) return;
    // Only the rows in sight are drawn, and each is drawn from its record.
    if (row < 0)
        InvalidateRect(control_, nullptr, FALSE);
    else
        SendMessageW(control_, LVM_REDRAWITEMS, WPARAM(row), LPARAM(row));
}

void ItemListControl::ShowRow(std::int32_t row) {
    if (control_) SendMessageW(control_, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);   // FALSE: wholly
}

void ItemListControl::SortKeyChanged(SortKey key) {
    if (!control_ || !list_) return;
    HWND header = reinterpret_cast<HWND>(SendMessageW(control_, LVM_GETHEADER, 0, 0));
    if (!header || !SendMessageW(header, HDM_GETIMAGELIST, 0, 0)) return;
    // The header item's index is the column number, wherever the column is shown.
    for (std::int32_t c = 0; c < list_->columnCount; ++c) {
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

void ItemListControl::ShowStatusText(const char16_t* text) {
    if (statusBar_) SendMessageW(statusBar_, SB_SETTEXTW, 0, LPARAM(W(text)));
}

void ItemListControl::ReadColumnLayout(ColumnState& state) { ReadColumnState(control_, state); }

void ItemListControl::ApplyColumnLayout(const ColumnState& state) { ApplyColumnState(control_, state); }

// ---------------------------------------------------------------- options

void ItemListControl::SetRedraw(bool on) {
    repaintOn_ = on;
    if (!control_) return;
    SendMessageW(control_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on) InvalidateRect(control_, nullptr, TRUE);
}

void ItemListControl::SetExtendedStyle(DWORD bits, bool on) {
    if (!control_) return;
    auto style = DWORD(SendMessageW(control_, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    style = on ? (style | bits) : (style & ~bits);
    SendMessageW(control_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style));
}

void ItemListControl::ApplyViewOptions(const AppOptions& options) {
    SetExtendedStyle(LVS_EX_GRIDLINES, options.showGridLines != 0);
    SetExtendedStyle(LVS_EX_INFOTIP, options.showInfoTip != 0);
}

void ItemListControl::AutoSizeColumns() {
    if (!control_ || !list_) return;
    for (std::int32_t c = 0; c < list_->columnCount; ++c) {
        const auto width = SendMessageW(control_, LVM_GETCOLUMNWIDTH, WPARAM(c), 0);
        if (width > 0) SendMessageW(control_, LVM_SETCOLUMNWIDTH, WPARAM(c), LVSCW_AUTOSIZE);
    }
    // The widths changed: the order last, so that the cells follow their headers.
    SetColumnOrder(control_, ColumnOrder(control_));
}

void ItemListControl::Focus() {
    if (control_) SetFocus(control_);
}

// ---------------------------------------------------------------- the column layout

namespace {

bool QueryPlacement(HWND control, std::int32_t column, ColumnPlacement& placement) {
    LVCOLUMNW info{};
    info.mask = LVCF_WIDTH | LVCF_ORDER;
    if (!SendMessageW(control, LVM_GETCOLUMNW, WPARAM(column), LPARAM(&info))) return false;
    placement.width = std::int16_t(info.cx);
    placement.position = std::int16_t(info.iOrder);
    return true;
}

}  // namespace

void ReadColumnState(HWND control, ColumnState& state) {
    if (!control || !state.entries) return;
    for (std::int32_t c = 0; c < state.count; ++c) state.entries[c] = {0, 0};
    for (std::int32_t c = 0; c < state.count; ++c) {
        ColumnPlacement placement{};
        if (QueryPlacement(control, c, placement)) state.entries[c] = placement;
    }
}

void ApplyColumnState(HWND control, const ColumnState& state) {
    if (!control || !state.entries) return;
    // A layout with two or more columns at position 0 (all zeros, say) is
    // not a layout the control ever wrote: keep the control's own.
    std::int32_t atZero = 0;
    for (std::int32_t c = 0; c < state.count; ++c)
        if (state.entries[c].position == 0) ++atZero;
    if (atZero >= 2) return;

    std::vector<int> order = ColumnOrder(control);
    const auto columns = std::int32_t(order.size());
    // Position p goes to the first column (lowest number) at p; positions
    // that no column holds are skipped.
    std::vector<std::int32_t> atPosition;
    for (std::int32_t p = 0; p < state.count; ++p) {
        std::int32_t found = -1;
        for (std::int32_t c = 0; c < state.count && found < 0; ++c)
            if (state.entries[c].position == p) found = c;
        atPosition.push_back(found < columns ? found : -1);
    }
    // The widths first.
    for (std::int32_t c : atPosition) {
        if (c < 0) continue;
        const std::int16_t width = state.entries[c].width;
        if (width < 0 || width >= kMaxAppliedWidth) continue;
        LVCOLUMNW info{};
        info.mask = LVCF_WIDTH;
        info.cx = width;
        SendMessageW(control, LVM_SETCOLUMNW, WPARAM(c), LPARAM(&info));
    }
    // Then the order, last and at once: the columns placed from the left,
    // each move shifting only the columns not yet placed, as moving them one
    // by one would.
    for (std::int32_t p = 0; p < std::int32_t(atPosition.size()) && p < columns; ++p) {
        const std::int32_t c = atPosition[std::size_t(p)];
        const auto at = std::find(order.begin(), order.end(), c);
        if (c < 0 || at == order.end()) continue;
        order.erase(at);
        order.insert(order.begin() + p, c);
    }
    SetColumnOrder(control, order);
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

void ItemListControl::NoteStates(std::int32_t first, std::int32_t last, UINT oldState, UINT newState) {
    const UINT changed = oldState ^ newState;
    if (changed & LVIS_SELECTED) list_->NoteRowStates(first, last, newState, kRowSelected);
    // The focus is on one row at most, and the control does not tell every
    // move of it as it makes it (a click on a row of a whole selection):
    // after every change the control says where it is.
    const auto focused = std::int32_t(SendMessageW(control_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
    if (focused != list_->FocusedRow()) {
        list_->NoteRowStates(-1, -1, 0, kRowFocused);
        if (focused >= 0) list_->NoteRowStates(focused, focused, kRowFocused, kRowFocused);
    }
}

bool ItemListControl::HandleNotification(const NMHDR* header, LRESULT& result) {
    if (!header || !list_ || !control_ || header->hwndFrom != control_) return false;
    switch (header->code) {
        case LVN_GETDISPINFOW:
            AnswerDisplayInfo(*list_, *reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header)));
            result = 0;
            return true;
        case NM_CUSTOMDRAW: {   // a row's own text colour, when its list gives one
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
            result = CDRF_DODEFAULT;
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                result = CDRF_NOTIFYITEMDRAW;
            } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                const std::int32_t color = list_->GetRowTextColor(list_->ItemAtRow(std::int32_t(draw->nmcd.dwItemSpec)));
                if (color >= 0) draw->clrText = COLORREF(color);
            }
            return true;
        }
        case LVN_ODFINDITEMW:
            result = FindRow(*list_, *reinterpret_cast<const NMLVFINDITEMW*>(header));
            return true;
        case LVN_ITEMCHANGED: {   // one row, or every row (-1)
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            if (!settingStates_ && (change->uChanged & LVIF_STATE))
                NoteStates(change->iItem, change->iItem, change->uOldState, change->uNewState);
            return false;
        }
        case LVN_ODSTATECHANGED: {   // a range of rows at once (Shift+click)
            const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(header);
            if (!settingStates_ && change->iFrom >= 0)
                NoteStates(change->iFrom, change->iTo, change->uOldState, change->uNewState);
            return false;
        }
        default:
            return false;
    }
}
