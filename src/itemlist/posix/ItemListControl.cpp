// The POSIX build has no list control and no status bar: the layout is the
// ColumnState as read from the settings, the progress text goes nowhere, and
// the binding's control operations see no rows and change nothing.

#include "itemlist/ItemList.h"

bool ItemList::QueryControlPlacement(std::int32_t, ColumnPlacement&) { return false; }
void ReadColumnState(ColumnState&) {}
void ApplyColumnState(const ColumnState&) {}
void ItemList::ShowStatusText(const char16_t*) {}

void ItemList::SyncListView(bool) {}
void ItemList::InsertColumns() {}
void ItemList::CreateImageLists() {}
void ItemList::ReleaseImageLists() {}
std::int32_t ItemList::RowCount() { return 0; }
ListItem* ItemList::ItemAtRow(std::int32_t, std::int32_t*) { return nullptr; }
void ItemList::SetRowState(std::int32_t, std::uint32_t, std::uint32_t) {}
void ItemList::SelectAll() {}
void ItemList::DeselectAll() {}
bool ItemList::IsRowSelected(std::int32_t) { return false; }
std::int32_t ItemList::SelectedCount() { return 0; }
std::int32_t ItemList::FirstSelectedRow(std::int32_t*) { return -1; }
ListItem* ItemList::SingleSelectedItem() { return nullptr; }
void ItemList::AddRow(ListItem*, std::int32_t) {}
void ItemList::UpdateRowTexts(const ListItem*, std::int32_t) {}
void ItemList::UpdateRowImage(ListItem*, std::int32_t) {}
void ItemList::RefreshAllRowTexts() {}
void ItemList::SortList(SortKey key, bool keepDirection) { sortKey = NextSortKey(sortKey, key, keepDirection); }
void ItemList::UpdateStatusText(std::u16string_view) {}
void ItemList::SetRedraw(bool) {}
void ItemList::SetExtendedStyle(std::uint32_t, bool) {}
void ItemList::ApplyViewOptions(const AppOptions&) {}
void ItemList::AutoSizeColumns() {}
void ItemList::FocusList() {}
void ItemList::EnsureRowVisible(std::int32_t) {}
bool ItemList::OpenFindDialog(platform::WindowHandle) { return false; }
FindQuery ItemList::PendingFindQuery() { return FindQuery{findText, kFindDown}; }
void ItemList::DeleteAllRows() { viewRows.count = 0; }
void ItemList::SetControlRowCount() {}
void ItemList::RestoreRowStates(const unsigned char*, std::int32_t) {}
