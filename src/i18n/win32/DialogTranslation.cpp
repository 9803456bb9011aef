/*
 * Applies the language file's "dialog_<id>" section to a dialog window being created. It sets the
 * shared `section` once, then reads the caption and each descendant control's key.
 */
#include "i18n/win32/DialogTranslation.h"

#include <string>

#include "i18n/LanguageFile.h"
#include "platform/win32/WideCast.h"

std::uint16_t currentTemplate = 0;

namespace {

BOOL CALLBACK TranslateChild(HWND child, LPARAM) {
    std::u16string text;
    // A missing or empty key leaves the control's text as it is.
    if (GetLanguageFile().ReadKey(IdKey(ControlIdOf(child)), text)) SetWindowTextW(child, W(text.c_str()));
    return TRUE;
}

}  // namespace

int ControlIdOf(HWND child) {
    const int id = GetDlgCtrlID(child);
    // A control without an id reads back as 0xFFFF, so it is keyed "-1".
    return id == 0xFFFF ? -1 : id;
}

void TranslateDialog(std::uint16_t dialogId, HWND window) {
    LanguageFile& language = GetLanguageFile();
    if (language.path.empty()) return;
    if (dialogId == 0) dialogId = currentTemplate;
    language.section = u"dialog_" + IdKey(dialogId);
    std::u16string caption;
    if (language.ReadKey(u"caption", caption)) SetWindowTextW(window, W(caption.c_str()));
    // EnumChildWindows also visits grandchildren, so controls at any depth are translated.
    EnumChildWindows(window, TranslateChild, 0);
}
