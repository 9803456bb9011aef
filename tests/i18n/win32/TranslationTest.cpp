// Menus and dialogs translated from a language file, and the language
// template written from the program's own resources.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "i18n/LanguageFile.h"
#include "i18n/win32/DialogTranslation.h"
#include "i18n/win32/LanguageTemplate.h"
#include "i18n/win32/MenuTranslation.h"
#include "platform/Text.h"
#include "resources/resource.h"
#include "support/win32/GuiTestSupport.h"
#include "window/win32/HandlerDialog.h"
#include "support/TestFiles.h"

using guitest::WindowText;

namespace {

// The buffer starts empty, so a failed lookup gives an empty string. byWhat chooses a lookup by
// position or by command id.
std::u16string ItemText(HMENU menu, UINT item, UINT byWhat) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, item, text, 256, byWhat);
    return std::u16string(U(text));
}

// Writes the given text as a language file in a scratch folder and loads it. The destructor
// unloads the file before the folder member is destroyed.
class LanguageFileScope {
public:
    explicit LanguageFileScope(const std::string& text) { path = guitest::LoadLanguageText(folder, text); }
    ~LanguageFileScope() { guitest::UnloadLanguage(); }
    testsupport::ScratchFolder folder;
    std::u16string path;
};

}  // namespace

// Sections are named menu_ plus the menu resource id. Keys are 7000x for top-level pop-ups and
// command ids for items. A translated text replaces only the part before the tab, so shortcuts
// such as Ctrl+S stay.
TEST(LoadTranslatedMenu, TranslatesItemsAndPopupsKeepingShortcutsIdsAndSubmenus) {
    LanguageFileScope language(
        "[menu_102]\r\n70001=&Datei\r\n70003=&Ansicht\r\n40001=&Speichern\r\n40028=\r\n40004=Neu &laden\r\n"
        "[menu_104]\r\n70001=Kontext\r\n40008=&Kopieren\r\n"
        "[menu_109]\r\n40033=Anhalten\r\n");
    HMENU bar = LoadTranslatedMenu(IDR_MAIN_MENU);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ItemText(bar, 0, MF_BYPOSITION), u"&Datei");
    // The file has no key 70002, so the second pop-up keeps its built-in text.
    EXPECT_EQ(ItemText(bar, 1, MF_BYPOSITION), u"&Edit");        // no key: built-in text
    EXPECT_EQ(ItemText(bar, 2, MF_BYPOSITION), u"&Ansicht");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);                                     // the pop-up kept its submenu
    EXPECT_EQ(ItemText(bar, IDM_SAVE_SELECTED, MF_BYCOMMAND), u"&Speichern\tCtrl+S");
    // 40028 is present but empty, so the built-in text is kept.
    EXPECT_EQ(ItemText(bar, IDM_OPEN_LINK, MF_BYCOMMAND), u"Open Link In &Web Browser\tF6");  // empty value
    EXPECT_EQ(ItemText(bar, IDM_REFRESH, MF_BYCOMMAND), u"Neu &laden\tF5");
    // Position 3 holds Save, after two items and the separator at position 2, so translating did
    // not move any item.
    EXPECT_EQ(GetMenuItemID(file, 3), UINT(IDM_SAVE_SELECTED));  // ids stay in place
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof(separator);
    separator.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(file, 2, TRUE, &separator);
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
    DestroyMenu(bar);

    HMENU context = LoadTranslatedMenu(IDR_CONTEXT_MENU);
    EXPECT_EQ(ItemText(context, 0, MF_BYPOSITION), u"Kontext");
    EXPECT_EQ(ItemText(context, IDM_COPY_SELECTED, MF_BYCOMMAND), u"&Kopieren\tCtrl+C");
    // menu_104 has no key 40001, and the menu_102 translation is not used for this menu.
    EXPECT_EQ(ItemText(context, IDM_SAVE_SELECTED, MF_BYCOMMAND), u"&Save Selected Items\tCtrl+S");  // other section
    DestroyMenu(context);

    HMENU stop = LoadTranslatedMenu(IDR_STOP_MENU);
    EXPECT_EQ(ItemText(stop, 0, MF_BYPOSITION), u"Anhalten");
    // The stop menu's only item keeps its command id after translation.
    EXPECT_EQ(GetMenuItemID(stop, 0), UINT(IDM_STOP));
    DestroyMenu(stop);
}

TEST(LoadTranslatedMenu, WithoutALanguageFileTheMenuIsTheBuiltInOne) {
    guitest::UnloadLanguage();
    HMENU bar = LoadTranslatedMenu(IDR_MAIN_MENU);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ItemText(bar, IDM_SAVE_SELECTED, MF_BYCOMMAND), u"&Save Selected Items\tCtrl+S");
    // Position 4 is the fifth top-level pop-up.
    EXPECT_EQ(ItemText(bar, 4, MF_BYPOSITION), u"&Help");
    DestroyMenu(bar);
    // A menu resource id that does not exist gives null.
    EXPECT_EQ(LoadTranslatedMenu(4321), nullptr);
}

namespace {
class PlainDialog : public HandlerDialog {
public:
    explicit PlainDialog(std::uint16_t id) : HandlerDialog(id) {}
    // Every message goes to Dispatch, so the dialog does nothing beyond what HandlerDialog
    // provides.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override { return Dispatch(message, wParam, lParam); }
};
}  // namespace

TEST(TranslateDialog, ModalDialogsAreTranslatedForTheirTemplateWhenTheyOpen) {
    // Sections are named dialog_ plus the template id. caption sets the window title, and the
    // other keys are control ids. The dialog_110 section belongs to a different template and
    // leaves this dialog alone.
    LanguageFileScope language(
        "[dialog_109]\r\ncaption=Dateien kopieren\r\n1007=Unter neuem Namen kopieren\r\n1=\r\n2=Abbrechen\r\n"
        "[dialog_110]\r\ncaption=Erweitert\r\n");
    guitest::Watchdog watchdog;
    PlainDialog d(IDD_COPY_FILES);
    std::u16string caption, check, ok, cancel, untouched;
    // The callback reads the texts while the modal loop is running, then clicks Cancel so DoModal
    // can return.
    guitest::WhenShown([&] { return d.dialog; }, [&](HWND) {
        caption = WindowText(d.dialog);
        check = WindowText(GetDlgItem(d.dialog, IDC_COPY_NEW_NAME));
        ok = WindowText(GetDlgItem(d.dialog, IDOK));
        cancel = WindowText(GetDlgItem(d.dialog, IDCANCEL));
        untouched = WindowText(GetDlgItem(d.dialog, IDC_COPY_SITE_DIRS));
        guitest::Click(d.dialog, IDCANCEL);
    });
    d.DoModal(nullptr);
    EXPECT_EQ(caption, u"Dateien kopieren");
    EXPECT_EQ(check, u"Unter neuem Namen kopieren");
    EXPECT_EQ(ok, u"OK");   // present but empty: the built-in text stays
    EXPECT_EQ(cancel, u"Abbrechen");
    // IDC_COPY_SITE_DIRS has no key in dialog_109, so it keeps its built-in text.
    EXPECT_EQ(untouched, u"Save the files in the directory structure of the Web site");
}

// inner is a child of outer, so the translation reaches grandchildren. Passing 0 as the template
// makes TranslateDialog use currentTemplate, here 555.
TEST(TranslateDialog, ReachesControlsAtAnyDepthAndTakesTheCurrentTemplateForZero) {
    LanguageFileScope language("[dialog_555]\r\ncaption=Titel\r\n10=outer\r\n11=inner\r\n");
    HWND window = CreateWindowExW(0, L"STATIC", L"title", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    HWND outer = CreateWindowExW(0, L"STATIC", L"a", WS_CHILD, 0, 0, 90, 50, window, HMENU(10), nullptr, nullptr);
    HWND inner = CreateWindowExW(0, L"STATIC", L"b", WS_CHILD, 0, 0, 10, 10, outer, HMENU(11), nullptr, nullptr);
    HWND other = CreateWindowExW(0, L"STATIC", L"c", WS_CHILD, 0, 0, 10, 10, window, HMENU(12), nullptr, nullptr);
    currentTemplate = 555;
    TranslateDialog(0, window);
    EXPECT_EQ(WindowText(window), u"Titel");
    EXPECT_EQ(WindowText(outer), u"outer");
    EXPECT_EQ(WindowText(inner), u"inner");
    // Id 12 has no key in the section, so its text stays the same.
    EXPECT_EQ(WindowText(other), u"c");
    // The title is reset first so the next call can show that a missing section changes nothing.
    SetWindowTextW(window, L"title");
    TranslateDialog(556, window);   // a section the file lacks
    EXPECT_EQ(WindowText(window), u"title");
    DestroyWindow(window);
}

namespace {

// A section header is stored as an entry with an empty key and an empty value.
struct Entry {
    std::u16string section, key, value;
    bool operator==(const Entry& o) const { return section == o.section && key == o.key && value == o.value; }
};

// The template as written: UTF-16LE with a byte-order mark, or 8-bit text.
std::vector<Entry> ReadIni(const std::filesystem::path& path) {
    const std::string bytes = testsupport::ReadFileBytes(path);
    std::u16string text;
    // FF FE at the start marks UTF-16LE. Byte pairs are joined low byte first, and an odd trailing
    // byte is dropped by the i + 1 bound.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    } else {
        text = platform::Utf8ToWide(bytes);
    }
    std::vector<Entry> entries;
    std::u16string section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        // Removing a trailing carriage return lets CRLF files compare the same as LF files.
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        if (line.front() == u'[') {
            // The name runs from after the bracket to the first ']'. With no ']', find returns
            // npos and substr takes the rest of the line.
            section = line.substr(1, line.find(u']') - 1);
            entries.push_back({section, u"", u""});
        } else {
            const std::size_t eq = line.find(u'=');
            // A line without '=' becomes a key made of the whole line, with an empty value.
            entries.push_back({section, line.substr(0, eq), eq == std::u16string::npos ? u"" : line.substr(eq + 1)});
        }
    }
    return entries;
}

std::vector<std::u16string> Sections(const std::vector<Entry>& entries) {
    std::vector<std::u16string> sections;
    for (const Entry& e : entries)
        if (e.key.empty() && e.value.empty()) sections.push_back(e.section);
    return sections;
}

std::vector<std::pair<std::u16string, std::u16string>> KeysOf(const std::vector<Entry>& entries, const std::u16string& section) {
    std::vector<std::pair<std::u16string, std::u16string>> keys;
    for (const Entry& e : entries)
        if (e.section == section && !e.key.empty()) keys.emplace_back(e.key, e.value);
    return keys;
}

std::u16string ValueOf(const std::vector<Entry>& entries, const std::u16string& section, const std::u16string& key) {
    for (const Entry& e : entries)
        if (e.section == section && e.key == key) return e.value;
    // The "<missing>" marker tells an absent key apart from a key with an empty value.
    return u"<missing>";
}

void InitControls() {
    // Registers the standard and date-picker control classes that the dialogs and the date picker
    // below need.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
}

}  // namespace

// The template lists every menu, dialog and the string table, each under its resource id, but
// leaves out dialog_107.
TEST(WriteLanguageTemplate, WritesEveryMenuDialogAndStringButNotTheExceptionDialog) {
    InitControls();
    guitest::UnloadLanguage();
    testsupport::ScratchFolder folder;
    const auto path = folder / "drovemark_lng.ini";
    ASSERT_TRUE(WriteLanguageTemplate(testsupport::ToWide(path)));
    EXPECT_TRUE(GetLanguageFile().path.empty());   // the writer leaves no language file in use
    const std::vector<Entry> entries = ReadIni(path);

    const std::vector<std::u16string> sections = {u"general", u"menu_102", u"menu_104", u"menu_109",
                                                  u"dialog_105", u"dialog_109", u"dialog_110", u"dialog_112",
                                                  u"dialog_1096", u"strings"};
    EXPECT_EQ(Sections(entries), sections);

    const std::vector<std::pair<std::u16string, std::u16string>> general = {
        {u"TranslatorName", u""}, {u"TranslatorURL", u""}, {u"Version", u"1.0.0"}, {u"RTL", u"0"}};
    EXPECT_EQ(KeysOf(entries, u"general"), general);
    // The template's Version is the program's own file version.
    EXPECT_EQ(ProgramFileVersion(), u"1.0.0");

    // Menus in walk order, texts cut at the tab, separators left out.
    const auto bar = KeysOf(entries, u"menu_102");
    ASSERT_GE(bar.size(), 4u);
    EXPECT_EQ(bar[0], std::make_pair(std::u16string(u"70001"), std::u16string(u"&File")));
    EXPECT_EQ(bar[1], std::make_pair(std::u16string(u"40028"), std::u16string(u"Open Link In &Web Browser")));
    EXPECT_EQ(bar[2], std::make_pair(std::u16string(u"40025"), std::u16string(u"Copy Selected Cache Files To...")));
    EXPECT_EQ(bar[3], std::make_pair(std::u16string(u"40001"), std::u16string(u"&Save Selected Items")));
    EXPECT_EQ(ValueOf(entries, u"menu_102", u"70005"), u"&Help");
    EXPECT_EQ(bar.size(), 5u + 22u);   // five pop-ups and their command items
    // The context menu starts with its pop-up under key 70001.
    EXPECT_EQ(KeysOf(entries, u"menu_104").front(), std::make_pair(std::u16string(u"70001"), std::u16string(u"Popup1")));
    EXPECT_EQ(KeysOf(entries, u"menu_109"),
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"40033", u"Stop"}}));

    // Dialogs: caption and texts of controls with an id above 0 and a text.
    EXPECT_EQ(ValueOf(entries, u"dialog_109", u"caption"), u"Copy Selected Files To...");
    EXPECT_EQ(ValueOf(entries, u"dialog_109", u"1007"), u"Copy as new name if filename already exists");
    EXPECT_EQ(ValueOf(entries, u"dialog_109", u"1005"), u"<missing>");    // an edit box without text
    EXPECT_EQ(ValueOf(entries, u"dialog_112", u"caption"), u"<missing>"); // no caption of its own
    EXPECT_EQ(ValueOf(entries, u"dialog_112", u"1005"), u"Translation:");
    EXPECT_EQ(ValueOf(entries, u"dialog_1096", u"-1"), u"<missing>");     // a control without id
    EXPECT_EQ(ValueOf(entries, u"dialog_1096", u"65535"), u"<missing>");
    for (const Entry& e : entries) EXPECT_NE(e.section, u"dialog_107");

    // Strings: every built-in text under its id.
    EXPECT_EQ(ValueOf(entries, u"strings", u"4"), u"%d item(s)");
    EXPECT_EQ(ValueOf(entries, u"strings", u"501"), u"Text File");
    EXPECT_EQ(ValueOf(entries, u"strings", u"601"), u"<missing>");        // no built-in text
    EXPECT_EQ(ValueOf(entries, u"strings", u"14"), u"Loading... %d");
}

TEST(WriteLanguageTemplate, FillsOnlyEmptyKeysAndRefreshesTheVersion) {
    InitControls();
    guitest::UnloadLanguage();
    testsupport::ScratchFolder folder;
    const auto path = folder / "drovemark_lng.ini";
    const std::u16string widePath = testsupport::ToWide(path);
    // The template is written once and then again, and the second run must produce the same bytes.
    ASSERT_TRUE(WriteLanguageTemplate(widePath));
    const std::string first = testsupport::ReadFileBytes(path);
    ASSERT_TRUE(WriteLanguageTemplate(widePath));
    EXPECT_EQ(testsupport::ReadFileBytes(path), first);   // a second run changes nothing

    // A translator's work: one text translated, one emptied, an old version.
    LanguageFile& language = GetLanguageFile();
    // Pointing the language file at the template lets WriteKeyIfEmpty edit it the way a translator
    // would. The reads at the end show that, with true, values already set are replaced.
    language.path = widePath;
    language.section = u"menu_102";
    ASSERT_TRUE(language.WriteKeyIfEmpty(u"40001", u"&Speichern", true));
    ASSERT_TRUE(language.WriteKeyIfEmpty(u"40028", u"", true));
    language.section = u"general";
    ASSERT_TRUE(language.WriteKeyIfEmpty(u"Version", u"0.9", true));
    ASSERT_TRUE(language.WriteKeyIfEmpty(u"TranslatorName", u"A. Translator", true));
    // Clearing the path leaves no language file in use before the writer runs again.
    language.path.clear();

    // The third run keeps the translation and the translator's name, refills the emptied 40028
    // with built-in text, and sets Version back to the program's version.
    ASSERT_TRUE(WriteLanguageTemplate(widePath));
    const std::vector<Entry> entries = ReadIni(path);
    EXPECT_EQ(ValueOf(entries, u"menu_102", u"40001"), u"&Speichern");
    EXPECT_EQ(ValueOf(entries, u"menu_102", u"40028"), u"Open Link In &Web Browser");   // refilled
    EXPECT_EQ(ValueOf(entries, u"general", u"Version"), u"1.0.0");
    EXPECT_EQ(ValueOf(entries, u"general", u"TranslatorName"), u"A. Translator");
}

// Only controls that have an id above 0, have some text, and are not date pickers are written.
// Nested controls come right after their parent.
TEST(WriteControlTexts, SkipsDatePickersControlsWithoutIdAndControlsWithoutText) {
    InitControls();
    testsupport::ScratchFolder folder;
    const auto path = folder / "controls.ini";
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND group = CreateWindowExW(0, L"STATIC", L"group", WS_CHILD, 0, 0, 200, 100, window, HMENU(20), nullptr, nullptr);
    CreateWindowExW(0, L"STATIC", L"nested", WS_CHILD, 0, 0, 50, 10, group, HMENU(21), nullptr, nullptr);
    CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 20, 50, 10, window, HMENU(22), nullptr, nullptr);
    CreateWindowExW(0, L"STATIC", L"no id", WS_CHILD, 0, 40, 50, 10, window, HMENU(INT_PTR(-1)), nullptr, nullptr);
    CreateWindowExW(0, L"STATIC", L"zero id", WS_CHILD, 0, 40, 50, 10, window, HMENU(0), nullptr, nullptr);
    HWND picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD, 0, 60, 120, 20, window, HMENU(23), nullptr, nullptr);
    ASSERT_NE(picker, nullptr);
    SetWindowTextW(picker, L"12/12/2024");
    // The picker does have text, so it is left out for being a picker, not for being empty.
    ASSERT_GT(GetWindowTextLengthW(picker), 0);   // a picker has a text: its date
    LanguageFile& language = GetLanguageFile();
    language.path = testsupport::ToWide(path);
    // WriteControlTexts writes into the language file's current path and section.
    language.section = u"dialog_7";
    EXPECT_TRUE(WriteControlTexts(window));
    language.path.clear();
    DestroyWindow(window);
    // The list starts with the section header entry. The group (20) comes before its child (21),
    // and the EDIT, id -1, id 0 and picker controls are all absent.
    const std::vector<Entry> expected = {{u"dialog_7", u"", u""}, {u"dialog_7", u"20", u"group"}, {u"dialog_7", u"21", u"nested"}};
    EXPECT_EQ(ReadIni(path), expected);
}
