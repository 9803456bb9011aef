#pragma once
// Dialogs are translated while they are created, from the language file's
// "dialog_<id>" section: "caption" for the title and the decimal control id
// for each control's text. Nothing happens when no language file is loaded.

#include <windows.h>

#include <cstdint>

// The template id of the dialog most recently started (DialogBase::ShowModal).
extern std::uint16_t currentTemplate;

// Translates the caption and every child control, at any depth, of `window`
// for dialog `dialogId` (0: currentTemplate). A missing or empty key keeps the
// built-in text.
void TranslateDialog(std::uint16_t dialogId, HWND window);

// A child's control id as the language file keys it: a template's "no id"
// (-1, which a 16-bit template stores as 0xFFFF) is -1.
int ControlIdOf(HWND child);
