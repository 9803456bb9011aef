#pragma once
// ItemListControl: the view of an ItemList in the window's report-style list
// control. It owns what only a window has: the control's columns and rows,
// the image lists (the rows' icons, the header's sort arrows), the
// repainting and the status-bar text; the list (the model) holds the items,
// the columns' layout, the rows' order and their states, and tells the view
// of every change (itemlist/ItemListView.h).
//
// The control is a virtual list (LVS_OWNERDATA): it keeps the rows' states
// (selection, focus) but no texts; it asks for a cell's text, image and
// indent when it shows the cell (HandleNotification). An ordinary list
// control, which stores the text of every cell, took about 7 s under Wine to
// be filled with 100 000 rows, and a second to show the 50 000 rows read
// before a Stop; this one is filled by setting its row count.
//
// The rows' states are the list's: what the list changes is set in the
// control, and what the user changes in the control (a click, Shift+click,
// the keys) the control tells its parent (LVN_ITEMCHANGED, for a range of
// rows LVN_ODSTATECHANGED), and HandleNotification notes it in the list.

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "itemlist/ItemListView.h"

class ItemList;
struct AppOptions;

class ItemListControl : public ItemListView {
public:
    ItemListControl() = default;
    // Unbinds the list.
    ~ItemListControl() override;
    ItemListControl(const ItemListControl&) = delete;
    ItemListControl& operator=(const ItemListControl&) = delete;

    // Binds `list` to `control` (a report-style list control with
    // LVS_OWNERDATA) and to `statusBar` (may be none: no status text is
    // shown); the list then tells this view of its changes. Unbinds any list
    // bound before.
    void Attach(ItemList& list, HWND control, HWND statusBar);
    // Unbinds the list (the control keeps what it shows).
    void Detach();
    HWND control() const { return control_; }
    ItemList* list() const { return list_; }

    // Inserts one control column per list column, in column-number order,
    // with its definition's mask, format, width (scaled to the control's
    // DPI) and title.
    void InsertColumns();
    // The small image list (the system's when useSystemImageList, else an
    // empty one of 16 x 16 pixels at 96 DPI), the large one when asked for,
    // and the header's two sort arrows.
    void CreateImageLists();
    // Takes the sort arrows off the header and releases them, which no
    // control does (the list control releases the image lists it was given
    // itself, but for the system's); for the window's destruction.
    void ReleaseImageLists();
    HIMAGELIST headerImages() const { return headerImages_; }

    // Answers the control's questions: a cell's text, image, indent and
    // overlay (LVN_GETDISPINFOW), and the row that the user's typing points to
    // (LVN_ODFINDITEMW: the next row, from the one given and round to the
    // top, whose first column begins with the typed text, A-Z folded); true,
    // with `result` the answer for WM_NOTIFY. A change of the rows' states
    // (LVN_ITEMCHANGED, LVN_ODSTATECHANGED) is noted in the list and gives
    // false, so that the window can act on it too; so does every other
    // notification, and any from another control.
    bool HandleNotification(const NMHDR* header, LRESULT& result);

    // Turns the control's repainting off or on (on: the whole control is repainted).
    void SetRedraw(bool on);
    // Sets or clears `bits` of the control's extended style.
    void SetExtendedStyle(DWORD bits, bool on);
    // Grid lines and info tips as the options say.
    void ApplyViewOptions(const AppOptions& options);
    // Each visible column as wide as its widest cell text; hidden columns stay hidden.
    void AutoSizeColumns();
    // Gives the control the keyboard focus.
    void Focus();

    // What CreateImageLists makes, and the header arrows' images.
    bool useSmallImages = true;
    bool useLargeImages = false;
    bool useSystemImageList = false;
    int ascendingImage = 0;
    int descendingImage = 1;

    // ------------------------------------------------------------ ItemListView
    void RowsChanged(bool statesMoved) override;
    void RowStatesChanged(std::int32_t row, std::uint32_t mask) override;
    void RowTextsChanged(std::int32_t row) override;
    void ShowRow(std::int32_t row) override;
    void SortKeyChanged(SortKey key) override;
    void ShowStatusText(const char16_t* text) override;
    void ReadColumnLayout(ColumnState& state) override;
    void ApplyColumnLayout(const ColumnState& state) override;

private:
    // Sets every row's states in the control as the list holds them. When
    // all rows or none are selected, only the focus is set again: moving
    // rows cannot change that selection.
    void ApplyRowStates();
    // Notes in the list what the user changed in rows `first` to `last`
    // (-1: every row): the selection as told, the focus where the control has it.
    void NoteStates(std::int32_t first, std::int32_t last, UINT oldState, UINT newState);
    // Sends LVM_SETITEMSTATE; the control's notifications of it are not
    // noted in the list, which holds the states already.
    void SetControlState(std::int32_t row, UINT state, UINT mask);

    ItemList* list_ = nullptr;
    HWND control_ = nullptr;
    HWND statusBar_ = nullptr;
    HIMAGELIST headerImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST largeImages_ = nullptr;
    bool repaintOn_ = true;         // what SetRedraw last set
    bool settingStates_ = false;    // the view itself is setting states in the control
    std::int32_t shownRows_ = -1;   // the row count last given to the control
};

// The column order of the list control: its column number at each display
// position, as its header reports it.
std::vector<int> ColumnOrder(HWND control);
// Sets the control's column order through the control's own order message,
// which also makes the control measure again where each column's cells are
// drawn; then checks that the header reports that order. Wine's list control,
// given an order column by column (LVM_SETCOLUMNW with LVCF_ORDER), draws
// and finds one column's cells under another column's header for good: after
// every change of widths or order the program sets the order this way, last.
// True when the header reports `order`.
bool SetColumnOrder(HWND control, const std::vector<int>& order);

// Copy a layout from and to a list control. ReadColumnState zeroes every
// entry, then takes each column's width and display position from the
// control (a column the control cannot tell about stays 0, 0).
// ApplyColumnState places the columns from the left, position by position
// (the lowest column number wins a tie; positions no entry holds are
// skipped), with their widths when these are from 0 to 1999, the widths
// first and the order last (SetColumnOrder); it does nothing when two or
// more entries are at position 0, which no control ever reports. The caller
// repaints the control afterwards.
void ReadColumnState(HWND control, ColumnState& state);
void ApplyColumnState(HWND control, const ColumnState& state);
