/*
 * Reads and rewrites real Windows menus for the language code. PlatformMenuSource lets
 * WalkMenuKeys number the items of an HMENU. LoadTranslatedMenu loads a menu and replaces the text
 * of each item that the language file's "menu_<id>" section keys, keeping each item's shortcut
 * part.
 */
#include "i18n/win32/MenuTranslation.h"

#include <string>

#include "Limits.h"
#include "i18n/LanguageFile.h"
#include "platform/win32/WideCast.h"

std::int32_t PlatformMenuSource::ItemCount(void* menu) {
    const int count = GetMenuItemCount(static_cast<HMENU>(menu));
    // GetMenuItemCount gives -1 on failure, which becomes an empty menu.
    return count < 0 ? 0 : count;
}

bool PlatformMenuSource::ReadItem(void* menu, std::int32_t position, MenuItemView& item) {
    wchar_t text[limits::kTranslationTextChars] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
    info.dwTypeData = text;
    // One character is kept free for the terminator.
    info.cch = limits::kTranslationTextChars - 1;
    if (!GetMenuItemInfoW(static_cast<HMENU>(menu), UINT(position), TRUE, &info)) return false;
    // A separator gets empty text, so the walk gives it no key.
    item.text = (info.fType & MFT_SEPARATOR) ? std::u16string() : std::u16string(U(text));
    item.commandId = std::int32_t(info.wID);
    item.submenu = info.hSubMenu;
    return true;
}

HMENU LoadTranslatedMenu(int menuId) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
    LanguageFile& language = GetLanguageFile();
    // Without a language file, the menu is returned untranslated.
    if (!menu || language.path.empty()) return menu;
    language.section = u"menu_" + IdKey(menuId);
    PlatformMenuSource source;
    WalkMenuKeys(source, menu, [&](void* owner, std::int32_t position, const MenuItemView& item, std::int32_t key) {
        std::u16string translation;
        // A missing or empty key keeps the built-in text.
        if (!language.ReadKey(IdKey(key), translation)) return;
        translation += TabPart(item.text);
        // Only the text changes: id, submenu, check and enable states stay.
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = W(&translation[0]);
        // The position refers to the owning submenu that the walk passes, not to the top-level
        // menu.
        SetMenuItemInfoW(static_cast<HMENU>(owner), UINT(position), TRUE, &info);
    });
    return menu;
}
