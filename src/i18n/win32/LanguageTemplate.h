#pragma once
// The language template for translators ("/savelangfile"): every text of the
// program's menus, dialogs and string table written into the language file,
// under the keys the translation reads.
//
// Only keys without a value are filled, so running it over an existing
// translation keeps every translated text and adds what is new; "Version"
// alone is always refreshed. A new file has the sections in the order
// general, the menus, the dialogs (but not the exception dialog, which is
// never translated), strings, and the keys in walk order.

#include <windows.h>

#include <string>
#include <string_view>

// Writes the template into the language file beside the program (LanguageFilePath).
// False when a write failed; nothing is reported to the user.
bool WriteLanguageTemplate();
// The same into `path`.
bool WriteLanguageTemplate(std::u16string_view path);

// Writes the text of every child control of `window`, at any depth, into the
// language file's current section under its control id (WriteKeyIfEmpty),
// except controls without a positive id, without text, and date-and-time
// pickers (whose text is a date, not a label). False when a write failed.
bool WriteControlTexts(HWND window);

// The program file's version text: "FileVersion" of its version resource for
// the first language and code page it lists (or 0409/04E4), cut to 254
// characters and without outer spaces; empty when there is none.
std::u16string ProgramFileVersion();
