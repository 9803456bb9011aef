#pragma once
// The list control asks its parent window for what it shows: the parent's
// WM_NOTIFY handling passes the control's questions on to the list here.

#include <windows.h>
#include <commctrl.h>

#include <vector>

class ItemList;

// Answers the list control's questions: a cell's text, image, indent and
// overlay (LVN_GETDISPINFOW), and the row that the user's typing points to
// (LVN_ODFINDITEMW: the next row, from the one given and round to the top,
// whose first column begins with the typed text, A-Z folded). True when the
// notification was one of these, with `result` the answer for WM_NOTIFY.
bool HandleListNotification(ItemList& list, const NMHDR* header, LRESULT& result);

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
