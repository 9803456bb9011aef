// The main window's commands: every command reaches its handler, the menu
// and toolbar states follow the rows and the selection, the context menu,
// the option toggles, and Open Link handing only web addresses to the shell.

#include "shell/win32/MainWindowFixture.h"

#include <string>
#include <vector>

#include "shell/win32/CommandTable.h"

using namespace windowtest;

namespace {

std::vector<std::u16string>& OpenedTargets() {
    static std::vector<std::u16string> targets;
    return targets;
}
void RecordOpen(HWND, const char16_t* target) { OpenedTargets().emplace_back(target); }

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenedTargets().clear();
        previousOpener_ = MainWindow::shellOpener;
        MainWindow::shellOpener = &RecordOpen;
    }
    void TearDown() override {
        MainWindow::shellOpener = previousOpener_;
        MainWindowTest::TearDown();
    }

    // Whether the command is enabled in the menu bar, and on the toolbar when it has a button there.
    void ExpectEnabled(const ::Command& command, bool enabled, const char* what) {
        if (command.menuPosition >= 0)
            EXPECT_EQ(MenuEnabled(command.menuPosition, command.id), enabled) << what << " menu " << command.id;
        if (command.toolbarImage >= 0)
            EXPECT_EQ(ButtonEnabled(command.id), enabled) << what << " button " << command.id;
    }

    // The enabled state of Properties in the context menu while it is open.
    bool PropertiesInContextMenu() {
        UINT state = UINT(-1);
        HMENU popup = GetSubMenu(main->contextMenu, 0);
        guitest::AfterDelay(200, [&] {
            state = GetMenuState(popup, IDM_PROPERTIES, MF_BYCOMMAND);
            EndMenu();
        });
        guitest::Watchdog watchdog;
        RECT list;
        GetWindowRect(List(), &list);
        const LPARAM at = MAKELPARAM(list.left + 30, list.top + 40);   // a right click on the list
        SendMessageW(main->window, WM_CONTEXTMENU, WPARAM(List()), at);   // returns when the menu closes
        EXPECT_NE(state, UINT(-1)) << "the context menu did not open";
        return state != UINT(-1) && !(state & MF_GRAYED);
    }

    MainWindow::ShellOpener previousOpener_ = nullptr;
};

}  // namespace

TEST_F(CommandsTest, EveryCommandOfTheMenusHasOneRowAndAHandlerButStop) {
    const std::int32_t ids[] = {IDM_SAVE_SELECTED, IDM_EXIT, IDM_ABOUT, IDM_REFRESH, IDM_SHOW_GRID_LINES,
                                IDM_HTML_REPORT_ALL, IDM_SELECT_ALL, IDM_COPY_SELECTED, IDM_PROPERTIES,
                                IDM_HTML_REPORT_SELECTED, IDM_CHOOSE_COLUMNS, IDM_AUTO_SIZE_COLUMNS, IDM_FIND,
                                IDM_DESELECT_ALL, IDM_SHOW_TOOLTIPS, IDM_SHOW_TIME_IN_GMT, IDM_COPY_CACHE_FILES,
                                IDM_OPEN_LINK, IDM_ADVANCED_OPTIONS, IDM_STOP, IDM_DETAILS_PANE,
                                IDM_SAVE_EVIDENCE_RECORD, IDM_RECOVER_DELETED_ROWS};
    EXPECT_EQ(kCommandCount, std::int32_t(std::size(ids)));
    for (std::int32_t id : ids) {
        const ::Command* command = FindCommand(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_EQ(command->id, id);
        EXPECT_EQ(command->run != nullptr, id != IDM_STOP) << id;
        // Only Stop acts during a load; Refresh and Exit wait as a reload and a close.
        const LoadRule expected = id == IDM_STOP      ? LoadRule::Stops
                                  : id == IDM_REFRESH ? LoadRule::Reloads
                                  : id == IDM_EXIT    ? LoadRule::Closes
                                                      : LoadRule::Waits;
        EXPECT_EQ(command->duringLoad, expected) << id;
    }
    EXPECT_EQ(FindCommand(40013), nullptr);
    EXPECT_EQ(FindCommand(2), nullptr);   // IDCANCEL, which dialog navigation sends

    OpenOn("cache_ten.db");
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
    // Only menu items (0) and accelerators (1) are commands; a control's notification is not.
    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_SELECT_ALL, EN_CHANGE), 0);
    EXPECT_EQ(Selected(), 0);
    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_SELECT_ALL, 1), 0);
    EXPECT_EQ(Selected(), 10);
    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_DESELECT_ALL, 0), 0);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(CommandsTest, WithNoRowsOnlyTheCommandsThatNeedNoneAreEnabled) {
    OpenOn("cache_empty.db");
    Settle();
    EXPECT_EQ(Rows(), 0);
    for (std::int32_t i = 0; i < kCommandCount; ++i)
        ExpectEnabled(kCommands[i], kCommands[i].rule == EnableRule::Always || kCommands[i].rule == EnableRule::NotLoading,
                      "no rows");
}

TEST_F(CommandsTest, StatesFollowTheSelection) {
    OpenOn("cache_ten.db");
    struct Case {
        const char* what;
        std::initializer_list<int> rows;
    } cases[] = {{"none", {}}, {"one", {3}}, {"two", {1, 4}}};
    for (const Case& c : cases) {
        SelectRows(c.rows);
        const int selected = int(c.rows.size());
        for (std::int32_t i = 0; i < kCommandCount; ++i) {
            const ::Command& command = kCommands[i];
            bool enabled = true;
            if (command.rule == EnableRule::OneSelected) enabled = selected == 1;
            if (command.rule == EnableRule::AnySelected) enabled = selected >= 1;
            ExpectEnabled(command, enabled, c.what);
        }
        EXPECT_EQ(StatusText(), ItemList::StatusText(10, selected)) << c.what;
    }
}

TEST_F(CommandsTest, TheContextMenuEnablesPropertiesOnlyForOneSelectedRow) {
    OpenOn("cache_ten.db", "", true);   // a pop-up menu needs a shown owner
    SetForegroundWindow(main->window);
    SelectRows({2});
    EXPECT_TRUE(PropertiesInContextMenu());
    SelectRows({2, 5});
    EXPECT_FALSE(PropertiesInContextMenu());
    // The pop-up is menu 104: its own items, and nothing of the menu bar's.
    HMENU popup = GetSubMenu(main->contextMenu, 0);
    EXPECT_EQ(GetMenuItemCount(popup), 12);
    EXPECT_EQ(GetMenuState(popup, IDM_OPEN_LINK, MF_BYCOMMAND), UINT(-1));
}

TEST_F(CommandsTest, OptionTogglesFlipTheirOptionCheckMarkAndView) {
    OpenOn("cache_ten.db");
    struct Case {
        int id, position;
        std::int32_t AppOptions::*option;
        DWORD style;   // the list style it switches, 0 for none
    } cases[] = {
        {IDM_SHOW_GRID_LINES, 2, &AppOptions::showGridLines, LVS_EX_GRIDLINES},
        {IDM_SHOW_TOOLTIPS, 2, &AppOptions::showInfoTip, LVS_EX_INFOTIP},
        {IDM_SHOW_TIME_IN_GMT, 3, &AppOptions::showTimeInGmt, 0},
    };
    for (const Case& c : cases) {
        const std::int32_t before = app->options.*c.option;
        const std::u16string timeBefore = Cell(0, 5);
        for (int toggle = 1; toggle <= 2; ++toggle) {
            Command(c.id);
            const bool on = (toggle == 1) != (before != 0);
            EXPECT_EQ(app->options.*c.option != 0, on) << c.id;
            EXPECT_EQ(MenuChecked(c.position, c.id), on) << c.id;
            if (c.style) {
                const auto style = DWORD(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
                EXPECT_EQ((style & c.style) != 0, on) << c.id;
            }
        }
        EXPECT_EQ(app->options.*c.option, before);
        EXPECT_EQ(Cell(0, 5), timeBefore);   // twice toggled: the first times again
    }
}

TEST_F(CommandsTest, OpenLinkHandsOnlyWebAddressesToTheShell) {
    OpenOn("cache_links.db");
    ASSERT_EQ(Rows(), 7);
    std::vector<std::u16string> offered;
    for (int row = 0; row < Rows(); ++row) {
        SelectRows({row});
        offered.push_back(Cell(row, 2));
        Command(IDM_OPEN_LINK);
        EXPECT_EQ(GetFocus(), List());
    }
    std::vector<std::u16string> expected;
    for (const std::u16string& url : offered)
        if (url.rfind(u"http://example.com/page", 0) == 0 || url.rfind(u"https://", 0) == 0 ||
            url.rfind(u"ftp://", 0) == 0)
            expected.push_back(url);
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(OpenedTargets(), expected);

    // Two rows selected: nothing is opened.
    OpenedTargets().clear();
    SelectRows({0, 1});
    Command(IDM_OPEN_LINK);
    EXPECT_TRUE(OpenedTargets().empty());
}

TEST_F(CommandsTest, ToolbarTipsAreTheMenuTextsAndTheStatusLinkOpensItsPage) {
    OpenOn("cache_ten.db");
    HWND tips = reinterpret_cast<HWND>(SendMessageW(main->toolbar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    NMTTDISPINFOW request{};
    request.hdr = {tips, UINT_PTR(IDM_SAVE_SELECTED), UINT(TTN_GETDISPINFOW)};
    SendMessageW(main->window, WM_NOTIFY, 0, LPARAM(&request));
    EXPECT_STREQ(request.lpszText, L"&Save Selected Items\tCtrl+S");

    // A click on the link part opens the stored address; a click on the text part does nothing.
    NMMOUSE click{};
    click.hdr = {main->statusBar, UINT_PTR(IDC_STATUS_BAR), UINT(NM_CLICK)};
    click.dwItemSpec = 0;
    SendMessageW(main->window, WM_NOTIFY, IDC_STATUS_BAR, LPARAM(&click));
    EXPECT_TRUE(OpenedTargets().empty());
    click.dwItemSpec = 1;
    SendMessageW(main->window, WM_NOTIFY, IDC_STATUS_BAR, LPARAM(&click));
    ASSERT_EQ(OpenedTargets().size(), 1u);
    EXPECT_EQ(OpenedTargets()[0].rfind(u"https://", 0), 0u);
}

TEST_F(CommandsTest, RefreshReloadsAndExitCloses) {
    OpenOn("cache_ten.db");
    Command(IDM_REFRESH);
    ASSERT_TRUE(WaitForLoads(2));
    EXPECT_EQ(Rows(), 10);
    HWND window = main->window;
    Command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(QuitPosted());
}
