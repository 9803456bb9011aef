#pragma once
// The list control asks its parent window for what it shows: the parent's
// WM_NOTIFY handling passes the control's questions on to the list here.

#include <windows.h>
#include <commctrl.h>

class ItemList;

// Answers the list control's questions: a cell's text, image, indent and
// overlay (LVN_GETDISPINFOW), and the row that the user's typing points to
// (LVN_ODFINDITEMW: the next row, from the one given and round to the top,
// whose first column begins with the typed text, A-Z folded). True when the
// notification was one of these, with `result` the answer for WM_NOTIFY.
bool HandleListNotification(ItemList& list, const NMHDR* header, LRESULT& result);
