#pragma once
// The language template for translators ("/savelangfile"). The Windows
// build writes every text of its menus, dialogs and string table; the POSIX
// build, which has no menus or dialogs, writes the general and strings
// sections. Only keys without a value are filled.

#include <string_view>

// Writes the template into the language file of this system (LanguageFilePath).
// False when a write failed; nothing is reported to the user.
bool WriteLanguageTemplate();
// The same into `path`.
bool WriteLanguageTemplate(std::u16string_view path);
