// The POSIX build has no list control and no status bar: the layout is the
// ColumnState as read from the settings, and the progress text goes nowhere.

#include "itemlist/ItemList.h"

bool ItemList::QueryControlPlacement(std::int32_t, ColumnPlacement&) { return false; }
void ItemList::ReadColumnState() {}
void ItemList::ApplyColumnState() {}
void ItemList::ShowStatusText(const char16_t*) {}
