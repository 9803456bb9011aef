#pragma once
// The keys under which menu items stand in the language file's "menu_<id>"
// sections, and the walk that hands them out.
//
// A command item's key is its command id. A pop-up has no command id: a
// pop-up at the top level of the menu gets kTopLevelPopupKey plus its
// position among the top-level items (counted from 0, separators included);
// a pop-up nested in another pop-up gets kNestedPopupKey for the first such
// pop-up of the menu and one more for each further one, counted in walk
// order (items in menu order, each pop-up's items right after the pop-up).
// Separators and items without text have no key and are not visited.
//
// The walk is written once over MenuSource, so the same code numbers a
// platform menu (when translating or writing the template) and a plain tree
// (in the tests).

#include <cstdint>
#include <functional>
#include <string>

constexpr std::int32_t kTopLevelPopupKey = 70001;
constexpr std::int32_t kNestedPopupKey = 71001;

struct MenuItemView {
    std::u16string text;        // the whole text, shortcut part included
    std::int32_t commandId = 0;
    void* submenu = nullptr;    // the pop-up's own menu, null for a command item
};

class MenuSource {
public:
    virtual ~MenuSource() = default;
    // Number of items of `menu` (0 when it cannot be read).
    virtual std::int32_t ItemCount(void* menu) = 0;
    // The item at `position`; false when it cannot be read (it is then skipped).
    virtual bool ReadItem(void* menu, std::int32_t position, MenuItemView& item) = 0;
};

// Called for every item with text, before the walk enters its submenu.
using MenuKeyVisit = std::function<void(void* menu, std::int32_t position, const MenuItemView& item, std::int32_t key)>;

// Walks `menu` from the top level; the nested pop-up count starts at 0.
void WalkMenuKeys(MenuSource& source, void* menu, const MenuKeyVisit& visit);

// The text before the first tab character, and the part from that tab on
// (the shortcut text, empty when there is no tab).
std::u16string TextBeforeTab(const std::u16string& text);
std::u16string TabPart(const std::u16string& text);
