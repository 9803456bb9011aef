// The three menus and the accelerator table as loaded from the program's
// resources.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "resources/resource.h"

namespace {

// One line per menu entry: "id text" for a command, "-" for a separator,
// "[text" opening a pop-up and "]" closing it.
std::wstring Cmd(int id, const wchar_t* text) { return std::to_wstring(id) + L" " + text; }
// Pop-up lines start with '[' and close with kEnd, so the expected lists nest by bracket pairs
// rather than by depth counts.
std::wstring Popup(const wchar_t* text) { return std::wstring(L"[") + text; }
const std::wstring kSeparator = L"-";
const std::wstring kEnd = L"]";

// Lists the menu, failing the test for any command or pop-up that is grayed,
// disabled or checked in the resource: every state is set at run time.
void Describe(HMENU menu, std::vector<std::wstring>& out) {
    // GetMenuItemCount returns -1 on failure, and then the loop runs zero times and nothing is
    // listed.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        // Type, state, id, submenu and text are all fetched in one call. MIIM_STRING copies the
        // text into the buffer set in dwTypeData.
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        // 255 leaves room for the terminator in the 256-character buffer; longer texts would be
        // cut.
        info.cch = 255;
        // An ASSERT inside a void helper only returns from this call. The caller goes on with a
        // shorter list, and the final comparison then fails as well.
        ASSERT_TRUE(GetMenuItemInfoW(menu, i, TRUE, &info));
        if (info.fType & MFT_SEPARATOR) {  // separators are always drawn disabled
            out.push_back(kSeparator);
            continue;
        }
        // MFS_GRAYED and MFS_DISABLED share one value, so this mask also catches disabled items.
        EXPECT_EQ(info.fState & (MFS_GRAYED | MFS_CHECKED), 0u) << "item " << i << " id " << info.wID;
        // Depth-first: the submenu's lines land between its '[' line and its ']' line, before the
        // next sibling.
        if (info.hSubMenu) {
            out.push_back(Popup(text));
            Describe(info.hSubMenu, out);
            out.push_back(kEnd);
        } else {
            out.push_back(Cmd(static_cast<int>(info.wID), text));
        }
    }
}

// One menu resource and its expected lines in Describe's format; name becomes the test parameter
// name.
struct MenuCase {
    const char* name;
    int id;
    std::vector<std::wstring> lines;
};

// The text after a tab is only what the menu displays; the keys themselves come from the
// accelerator table checked below. StopMenu is a bare command with no pop-up around it.
const MenuCase kMenus[] = {
    {"MainMenu", IDR_MAIN_MENU, {
        Popup(L"&File"),
        Cmd(IDM_OPEN_LINK, L"Open Link In &Web Browser\tF6"),
        Cmd(IDM_COPY_CACHE_FILES, L"Copy Selected Cache Files To...\tF4"),
        kSeparator,
        Cmd(IDM_SAVE_SELECTED, L"&Save Selected Items\tCtrl+S"),
        Cmd(IDM_SAVE_EVIDENCE_RECORD, L"Save &Evidence Record..."),
        Cmd(IDM_PROPERTIES, L"&Properties\tAlt+Enter"),
        kSeparator,
        Cmd(IDM_EXIT, L"E&xit"),
        kEnd,
        Popup(L"&Edit"),
        Cmd(IDM_FIND, L"&Find\tCtrl+F"),
        Cmd(IDM_COPY_SELECTED, L"&Copy Selected Items\tCtrl+C"),
        kSeparator,
        Cmd(IDM_SELECT_ALL, L"Select &All\tCtrl+A"),
        Cmd(IDM_DESELECT_ALL, L"Deselect All\tCtrl+D"),
        kEnd,
        Popup(L"&View"),
        Cmd(IDM_SHOW_GRID_LINES, L"Show &Grid Lines"),
        Cmd(IDM_SHOW_TOOLTIPS, L"Show &Tooltips"),
        Cmd(IDM_DETAILS_PANE, L"&Details Pane\tF8"),
        Cmd(IDM_RECOVER_DELETED_ROWS, L"Recover Deleted &Rows"),
        kSeparator,
        Cmd(IDM_HTML_REPORT_ALL, L"&HTML Report - All Items"),
        Cmd(IDM_HTML_REPORT_SELECTED, L"HTML R&eport - Selected Items"),
        kSeparator,
        Cmd(IDM_CHOOSE_COLUMNS, L"Choose Colum&ns"),
        Cmd(IDM_AUTO_SIZE_COLUMNS, L"&Auto Size Columns\tCtrl+Plus"),
        kSeparator,
        Cmd(IDM_REFRESH, L"&Refresh\tF5"),
        kEnd,
        Popup(L"&Options"),
        Cmd(IDM_SHOW_TIME_IN_GMT, L"Show Time In &GMT"),
        kSeparator,
        Cmd(IDM_ADVANCED_OPTIONS, L"&Advanced Options\tF9"),
        kEnd,
        Popup(L"&Help"),
        Cmd(IDM_ABOUT, L"&About"),
        kEnd,
    }},
    {"ContextMenu", IDR_CONTEXT_MENU, {
        Popup(L"Popup1"),
        Cmd(IDM_SAVE_SELECTED, L"&Save Selected Items\tCtrl+S"),
        Cmd(IDM_COPY_SELECTED, L"&Copy Selected Items\tCtrl+C"),
        kSeparator,
        Cmd(IDM_HTML_REPORT_ALL, L"HTML Report - All Items"),
        Cmd(IDM_HTML_REPORT_SELECTED, L"HTML Report - Selected Items"),
        kSeparator,
        Cmd(IDM_CHOOSE_COLUMNS, L"Choose Colum&ns"),
        Cmd(IDM_AUTO_SIZE_COLUMNS, L"&Auto Size Columns\tCtrl+Plus"),
        kSeparator,
        Cmd(IDM_PROPERTIES, L"&Properties\tAlt+Enter"),
        kSeparator,
        Cmd(IDM_REFRESH, L"&Refresh\tF5"),
        kEnd,
    }},
    {"StopMenu", IDR_STOP_MENU, {Cmd(IDM_STOP, L"Stop")}},
};

// Empty on purpose: it exists only to carry the MenuCase parameter.
class MenuResource : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuResource, HoldsItsItemsInOrderWithNoPresetState) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(GetParam().id));
    ASSERT_NE(menu, nullptr);
    std::vector<std::wstring> lines;
    Describe(menu, lines);
    // The menu is destroyed before the comparison, so a failing EXPECT cannot leak it.
    DestroyMenu(menu);
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(AllMenus, MenuResource, testing::ValuesIn(kMenus),
                         [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

using Accel = std::tuple<int /*flags*/, int /*key*/, int /*command*/>;

// A first call with a null buffer returns the entry count, and a second call fills the vector. If
// the table is missing the result is empty, so the comparison reports every expected key as
// absent.
std::vector<Accel> LoadAccelerators() {
    HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    if (!table) return {};
    std::vector<ACCEL> raw(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, raw.data(), static_cast<int>(raw.size()));
    DestroyAcceleratorTable(table);
    std::vector<Accel> out;
    // fVirt, key and cmd are widened to int so that the tuples compare directly with the expected
    // list.
    for (const ACCEL& a : raw) out.emplace_back(a.fVirt, a.key, a.cmd);
    // Sorting both sides makes the check ignore the order of entries in the resource while still
    // catching missing or duplicate keys.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AcceleratorTable, MapsEachKeyToItsCommandWithoutHighlightingMenus) {
    // FNOINVERT keeps top-level menus from being highlighted when a key fires. FVIRTKEY makes 'C'
    // a virtual-key code, so Ctrl+C matches the key and not a typed character.
    const int ctrl = FVIRTKEY | FNOINVERT | FCONTROL;
    const int plain = FVIRTKEY | FNOINVERT;
    std::vector<Accel> expected = {
        {ctrl, 'C', IDM_COPY_SELECTED},
        {ctrl, 'D', IDM_DESELECT_ALL},
        {ctrl, 'F', IDM_FIND},
        {ctrl, 'A', IDM_SELECT_ALL},
        {plain, VK_F4, IDM_COPY_CACHE_FILES},
        {plain | FALT, VK_RETURN, IDM_PROPERTIES},
        {ctrl, 'S', IDM_SAVE_SELECTED},
        {ctrl, VK_ADD, IDM_AUTO_SIZE_COLUMNS},
        {plain, VK_F5, IDM_REFRESH},
        {plain, VK_F6, IDM_OPEN_LINK},
        {plain, VK_F8, IDM_DETAILS_PANE},
        {plain, VK_F9, IDM_ADVANCED_OPTIONS},  // the key the menu item announces
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LoadAccelerators(), expected);
}

// Feeds key presses through TranslateAcceleratorW, as the message loop does,
// and reports the command that arrives (0 for none).
class AcceleratorKeys : public testing::Test {
protected:
    // Static because a window procedure has no object. The command id sits in the low word of
    // wParam and is stored in the shared lastCommand_.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND) lastCommand_ = LOWORD(wParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AcceleratorKeysTest";
        // The result is not checked. A second fixture in the same process finds the class already
        // registered, and CreateWindowW still succeeds with it.
        RegisterClassW(&wc);
        window_ = CreateWindowW(L"AcceleratorKeysTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        table_ = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
        ASSERT_NE(table_, nullptr);
    }
    void TearDown() override {
        if (table_) DestroyAcceleratorTable(table_);
        if (window_) DestroyWindow(window_);
    }
    // Ctrl is faked through the thread's keyboard state, because TranslateAcceleratorW reads
    // modifier state rather than the message. The state is cleared afterwards so the next Press
    // does not inherit Ctrl.
    int Press(UINT key, bool control) {
        BYTE state[256] = {};
        if (control) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        SetKeyboardState(state);
        // Reset first so that a press matching no accelerator reports 0.
        lastCommand_ = 0;
        // wParam is the virtual key and lParam 1 is a repeat count of one. The message goes
        // straight to TranslateAcceleratorW, which sends any matching WM_COMMAND to Proc before
        // returning.
        MSG msg{window_, WM_KEYDOWN, key, 1, 0, {}};
        TranslateAcceleratorW(window_, table_, &msg);
        BYTE clear[256] = {};
        SetKeyboardState(clear);
        return lastCommand_;
    }
    HWND window_ = nullptr;
    HACCEL table_ = nullptr;
    // Shared by every instance; tests run one at a time in this process, so only one press is
    // recorded at a time.
    static int lastCommand_;
};
int AcceleratorKeys::lastCommand_ = 0;

// Checks that the keypad plus (VK_ADD) with Ctrl is the only plus binding, that modifiers are
// required where the table says so, and that F9 alone reaches Advanced Options.
TEST_F(AcceleratorKeys, OnlyTheKeypadPlusAutoSizesAndF9OpensAdvancedOptions) {
    EXPECT_EQ(Press(VK_ADD, true), IDM_AUTO_SIZE_COLUMNS);
    EXPECT_EQ(Press(VK_OEM_PLUS, true), 0) << "the main keyboard's plus key is not bound";
    EXPECT_EQ(Press(VK_ADD, false), 0);
    EXPECT_EQ(Press('C', true), IDM_COPY_SELECTED);
    EXPECT_EQ(Press('C', false), 0) << "a letter alone is typing, not a command";
    EXPECT_EQ(Press(VK_F9, false), IDM_ADVANCED_OPTIONS);
}

}  // namespace
