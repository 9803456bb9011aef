/*
 * Writes the language template by loading each menu, dialog and string-table block the program
 * module carries and writing its texts through the global LanguageFile. WriteLanguageTemplate
 * points `path` at the target file for the duration and restores it afterwards. Sections are
 * written in order: general, the menus by ascending id, the dialogs by ascending id except the
 * excluded one, then strings. Each helper sets `section` before writing and ANDs every write
 * result into one `ok` flag.
 */
#include "i18n/win32/LanguageTemplate.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "Limits.h"
#include "i18n/LanguageFile.h"
#include "i18n/win32/DialogTranslation.h"
#include "i18n/win32/MenuTranslation.h"
#include "platform/Files.h"
#include "platform/StringResources.h"
#include "platform/win32/WideCast.h"
#include "resources/resource.h"

namespace {

// The dialogs that get no section: the exception dialog is never translated.
constexpr int kExcludedDialogs[] = {IDD_EXCEPTION};

// Integer ids of the program's resources of `type`, ascending.
std::vector<int> ResourceIds(LPCWSTR type) {
    std::vector<int> ids;
    EnumResourceNamesW(
        GetModuleHandleW(nullptr), type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
            // The lambda captures nothing, so it converts to the callback pointer; the vector
            // comes in through the LONG_PTR. Resources named by a string are skipped.
            if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<int>*>(list)->push_back(int(LOWORD(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    // The enumeration order is not relied upon; sorting gives the ascending order of the sections.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Returning FALSE leaves every message to default dialog processing; the dialog exists only so its
// texts can be read.
INT_PTR CALLBACK HandlesNothing(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

struct WriteState {
    LanguageFile* language;
    bool ok;
};

BOOL CALLBACK WriteChild(HWND child, LPARAM param) {
    auto* state = reinterpret_cast<WriteState*>(param);
    const int id = ControlIdOf(child);
    // Both 0 and the "no id" value -1 are skipped.
    if (id <= 0) return TRUE;
    wchar_t className[64] = L"";
    GetClassNameW(child, className, 64);
    // A date-and-time picker's text is a date, not a label.
    if (lstrcmpiW(className, L"sysdatetimepick32") == 0) return TRUE;
    wchar_t text[limits::kTranslationTextChars] = L"";
    if (GetWindowTextW(child, text, limits::kTranslationTextChars) <= 0) return TRUE;
    state->ok &= state->language->WriteKeyIfEmpty(IdKey(id), U(text), false);
    return TRUE;
}

void WriteMenu(LanguageFile& language, int menuId, bool& ok) {
    // The menu is loaded fresh, so the texts written are the built-in ones, not a translation.
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
    if (!menu) return;
    language.section = u"menu_" + IdKey(menuId);
    PlatformMenuSource source;
    WalkMenuKeys(source, menu, [&](void*, std::int32_t, const MenuItemView& item, std::int32_t key) {
        // Only the part before the tab is written; LoadTranslatedMenu appends the shortcut part
        // again when translating.
        ok &= language.WriteKeyIfEmpty(IdKey(key), TextBeforeTab(item.text), false);
    });
    DestroyMenu(menu);
}

void WriteDialog(LanguageFile& language, int dialogId, bool& ok) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(dialogId), nullptr, HandlesNothing, 0);
    // When creation without a parent fails, it is tried once more with the desktop window as
    // parent.
    if (!dialog) dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(dialogId), GetDesktopWindow(), HandlesNothing, 0);
    if (!dialog) return;
    language.section = u"dialog_" + IdKey(dialogId);
    wchar_t caption[limits::kTranslationTextChars] = L"";
    if (GetWindowTextW(dialog, caption, limits::kTranslationTextChars) > 0)
        ok &= language.WriteKeyIfEmpty(u"caption", U(caption), false);
    // WriteControlTexts writes through GetLanguageFile(), the same object the caller passes here,
    // so it uses the section just set.
    ok &= WriteControlTexts(dialog);
    DestroyWindow(dialog);
}

void WriteStrings(LanguageFile& language, bool& ok) {
    language.section = u"strings";
    std::vector<char16_t> text(limits::kTranslationTextChars);
    // The string table is kept in blocks of 16 strings (block b holds the
    // ids 16 * (b - 1) to 16 * (b - 1) + 15); only present blocks are read.
    for (int block : ResourceIds(RT_STRING)) {
        // Example: block 3 covers ids 32 to 47.
        for (int id = (block - 1) * 16; id < block * 16; ++id) {
            if (platform::LoadBuiltInString(id, text.data(), text.size()) == 0) continue;
            ok &= language.WriteKeyIfEmpty(IdKey(id), text.data(), false);
        }
    }
}

std::u16string Trimmed(const wchar_t* text) {
    std::u16string value = U(text);
    // The text is cut to 254 characters before spaces are trimmed.
    if (value.size() > 254) value.resize(254);
    const std::size_t first = value.find_first_not_of(u' ');
    if (first == std::u16string::npos) return std::u16string();
    // Example: "  1.2.0 " gives "1.2.0".
    return value.substr(first, value.find_last_not_of(u' ') - first + 1);
}

}  // namespace

bool WriteControlTexts(HWND window) {
    WriteState state{&GetLanguageFile(), true};
    EnumChildWindows(window, WriteChild, reinterpret_cast<LPARAM>(&state));
    return state.ok;
}

std::u16string ProgramFileVersion() {
    const std::u16string program = platform::ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(W(program.c_str()), &ignored);
    if (size == 0) return std::u16string();
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(W(program.c_str()), 0, size, block.data())) return std::u16string();

    // This pair is used when the resource lists no translation.
    wchar_t pair[16] = L"040904E4";
    struct LanguageAndCodePage { WORD language, codePage; }* translations = nullptr;
    UINT length = 0;
    bool listed = VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                                 &length) && translations && length >= sizeof(*translations);
    // The first listed language and code page, formatted as eight hex digits.
    if (listed) swprintf(pair, 16, L"%4.4X%4.4X", translations->language, translations->codePage);

    auto query = [&](const wchar_t* languagePair, std::u16string& out) {
        wchar_t path[64];
        swprintf(path, 64, L"\\StringFileInfo\\%ls\\FileVersion", languagePair);
        wchar_t* value = nullptr;
        UINT chars = 0;
        if (!VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &chars) || !value) return false;
        out = Trimmed(value);
        return true;
    };
    std::u16string version;
    // When the listed pair has no FileVersion, the fixed pair is tried.
    if (!query(pair, version)) query(L"040904E4", version);
    return version;
}

bool WriteLanguageTemplate() { return WriteLanguageTemplate(LanguageFilePath()); }

bool WriteLanguageTemplate(std::u16string_view path) {
    // The version is read before `path` changes, since reading it does not involve the language
    // file.
    const std::u16string version = ProgramFileVersion();
    LanguageFile& language = GetLanguageFile();
    const std::u16string previousPath = language.path;
    // Contents() notices the new path and reads the target file before the first lookup.
    language.path.assign(path);
    language.section = u"general";
    bool ok = language.WriteKeyIfEmpty(u"TranslatorName", u"", false);
    ok &= language.WriteKeyIfEmpty(u"TranslatorURL", u"", false);
    ok &= language.WriteKeyIfEmpty(u"Version", version, true);
    ok &= language.WriteKeyIfEmpty(u"RTL", u"0", false);

    for (int menuId : ResourceIds(RT_MENU)) WriteMenu(language, menuId, ok);
    for (int dialogId : ResourceIds(RT_DIALOG)) {
        if (std::find(std::begin(kExcludedDialogs), std::end(kExcludedDialogs), dialogId) == std::end(kExcludedDialogs))
            WriteDialog(language, dialogId, ok);
    }
    WriteStrings(language, ok);
    // The previous path is restored; the snapshot is reread from it at the next lookup.
    language.path = previousPath;
    return ok;
}
