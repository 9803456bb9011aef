/*
 * Numbers the items of a menu tree by the keys the language file uses. A depth-first walk passes
 * one nested pop-up counter by reference through every level. Each item with text is visited with
 * its key before the walk goes into its submenu.
 */
#include "i18n/MenuKeys.h"

namespace {

void WalkLevel(MenuSource& source, void* menu, bool topLevel, std::int32_t& nestedPopups, const MenuKeyVisit& visit) {
    const std::int32_t count = source.ItemCount(menu);
    for (std::int32_t position = 0; position < count; ++position) {
        MenuItemView item;
        if (!source.ReadItem(menu, position, item)) continue;
        if (!item.text.empty()) {
            std::int32_t key = item.commandId;
            // Example: a top-level pop-up at position 2 gets 70003, and the second nested pop-up
            // with text gets 71002.
            if (item.submenu) key = topLevel ? kTopLevelPopupKey + position : kNestedPopupKey + nestedPopups++;
            visit(menu, position, item, key);
        }
        // A submenu without text is still entered, but it takes no number from the counter.
        if (item.submenu) WalkLevel(source, item.submenu, false, nestedPopups, visit);
    }
}

}  // namespace

void WalkMenuKeys(MenuSource& source, void* menu, const MenuKeyVisit& visit) {
    std::int32_t nestedPopups = 0;
    WalkLevel(source, menu, true, nestedPopups, visit);
}

// With no tab, find gives npos and the whole text is returned.
std::u16string TextBeforeTab(const std::u16string& text) { return text.substr(0, text.find(u'\t')); }

std::u16string TabPart(const std::u16string& text) {
    const std::size_t tab = text.find(u'\t');
    // The result keeps the tab itself, so appending it to a translation restores the separator.
    return tab == std::u16string::npos ? std::u16string() : text.substr(tab);
}
