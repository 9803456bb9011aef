#pragma once
// The find dialog's request record of an ItemList. The record is the
// system's FINDREPLACEW, laid over the list's findRequest bytes so that it
// lives as long as the list (the open dialog writes the user's choices into
// it); the dialog's FR_DOWN, FR_WHOLEWORD and FR_MATCHCASE flags are the
// list's kFindDown, kFindWholeWord and kFindMatchCase.

#include <windows.h>
#include <commdlg.h>

class ItemList;

FINDREPLACEW& FindRequestRecord(ItemList& list);
