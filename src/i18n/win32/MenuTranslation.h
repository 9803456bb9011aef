#pragma once
// Menus are translated while they are loaded, item by item, from the
// language file's "menu_<id>" section (keys: i18n/MenuKeys.h). A translated
// item keeps its shortcut part (from its first tab on), its command id or
// submenu, and its states.

#include <windows.h>

#include "i18n/MenuKeys.h"

// Loads menu resource `menuId` of the program and, when a language file is
// loaded, translates it. Null when the resource is missing.
HMENU LoadTranslatedMenu(int menuId);

// A platform menu seen through MenuSource (texts read up to 4095 characters).
class PlatformMenuSource : public MenuSource {
public:
    std::int32_t ItemCount(void* menu) override;
    bool ReadItem(void* menu, std::int32_t position, MenuItemView& item) override;
};
