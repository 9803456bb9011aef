/*
 * Runs the Column Settings dialog over a working copy of the list control's column layout.
 * RunColumnSettings sizes `state` from the control's header, fills it with ReadColumnState and
 * shows the dialog; FillRows turns the entries into check-box rows ordered by position, each row
 * keeping its column number as item data. The rows' order and check marks live only in the
 * dialog's list until CollectRows writes them back on OK, while a typed width goes straight into
 * `state`. Only after OK does ApplyColumnState put the copy onto the control.
 */
#include "itemlist/win32/ColumnSettingsDialog.h"

#include "itemlist/win32/ItemListControl.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"

namespace {

constexpr int kTitleChars = 256;             // a column title read from the control
constexpr int kRowColumnWidth = 200;         // the rows' one column, at 96 DPI
constexpr int kWidthFieldChars = 3;
// A typed 0 is rejected, so the width field never hides a column; only unchecking does.
constexpr UINT kMinTypedWidth = 1, kMaxTypedWidth = 999;
// Used by CollectRows for a checked row whose entry still has width 0.
constexpr int kShownWidth = 100;             // a checked column that somehow has no width, at 96 DPI
constexpr int kFallbackWidth = 100;          // a column without a definition, at 96 DPI

// Everything of a row that moves with it.
struct RowContent {
    wchar_t title[kTitleChars];
    LVITEMW item;
};

// The check box is the state image, so a moved row takes its check mark, selection and focus with
// it.
constexpr UINT kMovingStates = LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK;

// The title is read into the content's own buffer, so the content must not be copied before
// WriteRow, which points the text back at that buffer.
void ReadRow(HWND rows, int row, RowContent& content) {
    content.title[0] = 0;
    content.item = LVITEMW{};
    content.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    content.item.iItem = row;
    content.item.stateMask = kMovingStates;
    content.item.pszText = content.title;
    content.item.cchTextMax = kTitleChars;
    SendMessageW(rows, LVM_GETITEMW, 0, LPARAM(&content.item));
}

// Writes the title, item data (column number) and moving states to `row`, on the item itself
// (subitem 0).
void WriteRow(HWND rows, int row, RowContent& content) {
    LVITEMW item = content.item;
    item.iItem = row;
    item.iSubItem = 0;
    item.stateMask = kMovingStates;
    item.pszText = content.title;
    SendMessageW(rows, LVM_SETITEMW, 0, LPARAM(&item));
}

}  // namespace

ColumnSettingsDialog::ColumnSettingsDialog(const ColumnDef* defaults, std::int32_t defaultCount)
    : DialogBase(IDD_COLUMN_SETTINGS), defaults(defaults), defaultCount(defaultCount) {}

ColumnSettingsDialog::~ColumnSettingsDialog() { state.Release(); }

HWND ColumnSettingsDialog::Rows() const { return GetDlgItem(dialog, IDC_COLS_LIST); }

// Item data outside 0 .. state.count-1 gives -1, so a row never indexes past `state.entries`.
std::int32_t ColumnSettingsDialog::RowColumn(int row) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(Rows(), LVM_GETITEMW, 0, LPARAM(&item))) return -1;
    if (item.lParam < 0 || item.lParam >= state.count) return -1;
    return std::int32_t(item.lParam);
}

bool ColumnSettingsDialog::RowChecked(int row) const { return ListView_GetCheckState(Rows(), row) != 0; }

std::int16_t ColumnSettingsDialog::ShownWidth(std::int32_t column) const {
    // The control's columns were inserted at the default widths scaled to its DPI.
    const bool defined = defaults && column >= 0 && column < defaultCount;
    // The fallback covers a column number beyond `defaults`, or no defaults at all.
    return std::int16_t(ScaleForWindow(control,
                                       defined ? defaults[column].width : kFallbackWidth));
}

std::int16_t ColumnSettingsDialog::DefaultWidth(std::int32_t column) const {
    const bool hidden = defaults && column >= 0 && column < defaultCount && defaults[column].hidden;
    return hidden ? 0 : ShownWidth(column);
}

INT_PTR ColumnSettingsDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessageW(dialog, IDC_COLS_WIDTH, EM_LIMITTEXT, kWidthFieldChars, 0);
            FillRows();
            return FALSE;   // FillRows gave the list the focus
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Notifications from any other control are left to the default handling.
            if (!header || header->idFrom != IDC_COLS_LIST) return 0;
            if (header->code == UINT(LVN_ITEMCHANGED))
                OnRowChanged(*reinterpret_cast<const NMLISTVIEW*>(header));
            else if (header->code == UINT(NM_DBLCLK))
                ToggleRow(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const UINT code = HIWORD(wParam);
            if (id == IDC_COLS_WIDTH && code == EN_CHANGE) {
                // A width that the dialog writes itself must not reach TakeTypedWidth.
                if (!suppressWidthEdit) TakeTypedWidth();
                return TRUE;
            }
            // Other commands, and other notifications from the width field, are not handled here.
            if (code != BN_CLICKED) return 0;
            switch (id) {
                case IDC_COLS_MOVE_UP: MoveSelectedRows(-1); return TRUE;
                case IDC_COLS_MOVE_DOWN: MoveSelectedRows(1); return TRUE;
                case IDC_COLS_SHOW: CheckSelectedRows(true); return TRUE;
                case IDC_COLS_HIDE: CheckSelectedRows(false); return TRUE;
                case IDC_COLS_DEFAULT: RestoreDefaults(); return TRUE;
                case IDOK:
                    CollectRows();
                    EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL:   // also Escape and the close box
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
            }
            return 0;
        }
    }
    return 0;
}

// Safe to run again (RestoreDefaults): the rows and columns from an earlier fill are removed
// first.
void ColumnSettingsDialog::FillRows() {
    HWND rows = Rows();
    SendMessageW(rows, LVM_DELETEALLITEMS, 0, 0);
    // Deleting column 0 until the call fails removes every column.
    while (SendMessageW(rows, LVM_DELETECOLUMN, 0, 0)) {}
    ListView_SetExtendedListViewStyle(rows, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = ScaleForWindow(dialog, kRowColumnWidth);
    column.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(rows, LVM_INSERTCOLUMNW, 0, LPARAM(&column));

    int added = 0;
    // Positions are scanned from 0 up and each is matched against every column. A column whose
    // position no scan reaches gets no row, and columns that share a position are listed by column
    // number.
    for (std::int32_t p = 0; p < state.count; ++p) {
        for (std::int32_t c = 0; c < state.count; ++c) {
            ColumnPlacement& entry = state.entries[c];
            if (entry.position != p) continue;
            wchar_t title[kTitleChars] = L"";
            LVCOLUMNW info{};
            info.mask = LVCF_TEXT;
            info.pszText = title;
            info.cchTextMax = kTitleChars;
            // A column whose title cannot be read gets no row, so it keeps its entry when
            // CollectRows runs.
            if (!SendMessageW(control, LVM_GETCOLUMNW, WPARAM(c), LPARAM(&info))) continue;
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = added;
            item.pszText = title;
            item.lParam = c;
            const int row = int(SendMessageW(rows, LVM_INSERTITEMW, 0, LPARAM(&item)));
            if (row < 0) continue;
            ++added;
            ListView_SetCheckState(rows, row, entry.width > 0);
            // A hidden column takes its shown width, so checking its row later brings it back at
            // that width instead of 0.
            if (entry.width == 0) entry.width = ShownWidth(c);
        }
    }
    // Selecting row 0 sends LVN_ITEMCHANGED, and OnRowChanged then sets the buttons and the width
    // field.
    ListView_SetItemState(rows, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(rows);
}

// Acts only when a row becomes selected or its check box flips. Show/Hide follow the changed row's
// check mark, but only while that row is selected. For 5 rows with row 4 newly selected, Move Up
// is enabled and Move Down disabled.
void ColumnSettingsDialog::OnRowChanged(const NMLISTVIEW& change) {
    if (!(change.uChanged & LVIF_STATE)) return;
    const bool becameSelected = !(change.uOldState & LVIS_SELECTED) && (change.uNewState & LVIS_SELECTED);
    const bool checkChanged = ((change.uOldState ^ change.uNewState) & LVIS_STATEIMAGEMASK) != 0;
    if (!becameSelected && !checkChanged) return;
    const int row = change.iItem;
    HWND rows = Rows();
    if (ListView_GetItemState(rows, row, LVIS_SELECTED)) {
        const bool checked = RowChecked(row);
        EnableControl(IDC_COLS_SHOW, !checked);
        EnableControl(IDC_COLS_HIDE, checked);
    }
    if (!becameSelected) return;
    const int last = ListView_GetItemCount(rows) - 1;
    EnableControl(IDC_COLS_MOVE_UP, row != 0);
    EnableControl(IDC_COLS_MOVE_DOWN, row != last);
    const std::int32_t column = RowColumn(row);
    if (column < 0) return;
    // Set around SetDlgItemInt because that write raises EN_CHANGE synchronously.
    suppressWidthEdit = 1;
    SetDlgItemInt(dialog, IDC_COLS_WIDTH, UINT(state.entries[column].width), FALSE);
    suppressWidthEdit = 0;
}

void ColumnSettingsDialog::ToggleRow(int row) {
    if (row < 0 || row >= ListView_GetItemCount(Rows())) return;   // a double click beside the rows
    // The flipped check mark comes back through LVN_ITEMCHANGED, which updates Show/Hide.
    ListView_SetCheckState(Rows(), row, !RowChecked(row));
}

void ColumnSettingsDialog::TakeTypedWidth() {
    BOOL isNumber = FALSE;
    const UINT width = GetDlgItemInt(dialog, IDC_COLS_WIDTH, &isNumber, FALSE);
    // Anything else stays in the field as typed and changes nothing.
    if (!isNumber || width < kMinTypedWidth || width > kMaxTypedWidth) return;
    // With several rows selected, it is unclear which column the typed width belongs to, so
    // nothing changes.
    if (ListView_GetSelectedCount(Rows()) != 1) return;
    const std::int32_t column = RowColumn(ListView_GetNextItem(Rows(), -1, LVNI_SELECTED));
    // An unchecked row keeps this width in `state` until CollectRows sets it to 0.
    if (column >= 0) state.entries[column].width = std::int16_t(width);
}

void ColumnSettingsDialog::SwapRows(int moving, int other) {
    HWND rows = Rows();
    RowContent first, second;
    ReadRow(rows, moving, first);
    ReadRow(rows, other, second);
    // The row taking the moving row's selection is written last, so that its
    // notification (buttons and width field) comes with both rows in place.
    WriteRow(rows, moving, second);
    WriteRow(rows, other, first);
}

// Rows are visited starting from the side they move toward, so adjacent selected rows move as a
// block. For step -1 with rows 2 and 3 selected, row 2 swaps with 1 and then row 3 with 2, leaving
// rows 1 and 2 selected.
void ColumnSettingsDialog::MoveSelectedRows(int step) {
    HWND rows = Rows();
    const int count = ListView_GetItemCount(rows);
    if (step < 0) {
        for (int row = 1; row < count; ++row)
            if (ListView_GetItemState(rows, row, LVIS_SELECTED)) SwapRows(row, row - 1);
    } else {
        // Starting at count-2 means the last row never moves down.
        for (int row = count - 2; row >= 0; --row)
            if (ListView_GetItemState(rows, row, LVIS_SELECTED)) SwapRows(row, row + 1);
    }
}

void ColumnSettingsDialog::CheckSelectedRows(bool check) {
    HWND rows = Rows();
    // Each changed check mark raises its own LVN_ITEMCHANGED.
    for (int row = -1; (row = ListView_GetNextItem(rows, row, LVNI_SELECTED)) >= 0;)
        ListView_SetCheckState(rows, row, check);
}

void ColumnSettingsDialog::RestoreDefaults() {
    // Only the working copy is reset: each column goes back to its own number as position and its
    // default width. The control keeps its layout unless OK follows.
    for (std::int32_t c = 0; c < state.count; ++c) state.entries[c] = {DefaultWidth(c), std::int16_t(c)};
    FillRows();
}

// Each row's index becomes its column's position. Example: a checked row whose width is still 0
// gets kShownWidth scaled to the control's DPI.
void ColumnSettingsDialog::CollectRows() {
    const int count = ListView_GetItemCount(Rows());
    for (int row = 0; row < count; ++row) {
        const std::int32_t column = RowColumn(row);
        if (column < 0) continue;
        ColumnPlacement& entry = state.entries[column];
        entry.position = std::int16_t(row);
        if (!RowChecked(row))
            entry.width = 0;
        else if (entry.width == 0)
            entry.width = std::int16_t(ScaleForWindow(control, kShownWidth));
    }
}

// With no header, no columns or a failed `state.Create`, the dialog is not shown and the result is
// false.
bool RunColumnSettings(const ColumnDef* defaults, std::int32_t defaultCount, HWND owner, HWND listView) {
    ColumnSettingsDialog settings(defaults, defaultCount);
    HWND header = ListView_GetHeader(listView);
    const int columns = header ? int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    bool applied = false;
    // Set before DoModal because FillRows reads the column titles from `control`.
    settings.control = listView;
    if (columns > 0 && settings.state.Create(columns)) {
        ReadColumnState(listView, settings.state);
        if (settings.DoModal(owner)) {
            ApplyColumnState(listView, settings.state);
            InvalidateRect(listView, nullptr, TRUE);
            applied = true;
        }
    }
    SetFocus(listView);
    return applied;
}
