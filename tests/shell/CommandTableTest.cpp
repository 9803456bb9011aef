// The main window's command table and the states it gives, without a window;
// and which cached URLs may be opened.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/CommandTable.h"
#include "shell/WebAddress.h"

namespace {

// The ids whose state is on, among those CommandStates sets.
std::set<std::int32_t> EnabledIds(const CommandSnapshot& snapshot) {
    std::set<std::int32_t> on;
    for (const CommandState& state : CommandStates(snapshot))
        if (state.kind == CommandState::Enable && state.on) on.insert(state.id);
    return on;
}

}  // namespace

TEST(CommandTable, EveryCommandOfTheMenusHasOneEntry) {
    const std::int32_t ids[] = {IDM_SAVE_SELECTED, IDM_EXIT, IDM_ABOUT, IDM_REFRESH, IDM_SHOW_GRID_LINES,
                                IDM_HTML_REPORT_ALL, IDM_SELECT_ALL, IDM_COPY_SELECTED, IDM_PROPERTIES,
                                IDM_HTML_REPORT_SELECTED, IDM_CHOOSE_COLUMNS, IDM_AUTO_SIZE_COLUMNS, IDM_FIND,
                                IDM_DESELECT_ALL, IDM_SHOW_TOOLTIPS, IDM_SHOW_TIME_IN_GMT, IDM_COPY_CACHE_FILES,
                                IDM_OPEN_LINK, IDM_ADVANCED_OPTIONS, IDM_STOP};
    EXPECT_EQ(kCommandCount, std::int32_t(std::size(ids)));
    for (std::int32_t id : ids) {
        const CommandInfo* command = FindCommand(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_EQ(command->id, id);
    }
    EXPECT_EQ(FindCommand(40013), nullptr);
    EXPECT_EQ(FindCommand(2), nullptr);   // IDCANCEL, which dialog navigation sends
}

TEST(CommandStates, AreAppliedInTheirFixedOrderToTheirMenusAndButtons) {
    CommandSnapshot snapshot;
    snapshot.rows = 12;
    snapshot.selected = 1;
    snapshot.showGridLines = 1;
    snapshot.showTimeInGmt = 1;
    struct Want {
        CommandState::Kind kind;
        std::int32_t id, menuPosition;
        bool button, on;
    };
    const std::vector<Want> want = {
        {CommandState::Enable, IDM_PROPERTIES, 0, true, true},
        {CommandState::Enable, IDM_OPEN_LINK, 0, true, true},
        {CommandState::Enable, IDM_SAVE_SELECTED, 0, true, true},
        {CommandState::Enable, IDM_COPY_SELECTED, 1, true, true},
        {CommandState::Enable, IDM_COPY_CACHE_FILES, 0, true, true},
        {CommandState::Enable, IDM_HTML_REPORT_SELECTED, 2, false, true},
        {CommandState::Enable, IDM_AUTO_SIZE_COLUMNS, 2, false, true},
        {CommandState::Check, IDM_SHOW_GRID_LINES, 2, false, true},
        {CommandState::Check, IDM_SHOW_TOOLTIPS, 2, false, false},
        {CommandState::Check, IDM_SHOW_TIME_IN_GMT, 3, false, true},
        {CommandState::Enable, IDM_HTML_REPORT_ALL, 2, false, true},
        {CommandState::Enable, IDM_FIND, 1, true, true},
    };
    const std::vector<CommandState> got = CommandStates(snapshot);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].id, want[i].id) << i;
        EXPECT_EQ(got[i].menuPosition, want[i].menuPosition) << i;
        EXPECT_EQ(got[i].button, want[i].button) << i;
        EXPECT_EQ(got[i].on, want[i].on) << i;
    }
}

TEST(CommandStates, FollowTheRowsTheSelectionAndALoad) {
    const std::set<std::int32_t> rowsOnly = {IDM_AUTO_SIZE_COLUMNS, IDM_HTML_REPORT_ALL, IDM_FIND};
    const std::set<std::int32_t> anySelected = {IDM_SAVE_SELECTED, IDM_COPY_SELECTED, IDM_COPY_CACHE_FILES,
                                                IDM_HTML_REPORT_SELECTED};
    auto join = [](std::set<std::int32_t> a, const std::set<std::int32_t>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::int32_t rows, selected;
        bool loading;
        std::set<std::int32_t> enabled;
    } cases[] = {
        {"no rows", 0, 0, false, {}},
        {"rows, none selected", 5, 0, false, rowsOnly},
        {"one selected", 5, 1, false, join(join(rowsOnly, anySelected), {IDM_PROPERTIES, IDM_OPEN_LINK})},
        {"two selected", 5, 2, false, join(rowsOnly, anySelected)},
        {"while loading", 5, 1, true, {}},
    };
    for (const Case& c : cases) {
        CommandSnapshot snapshot;
        snapshot.rows = c.rows;
        snapshot.selected = c.selected;
        snapshot.loading = c.loading;
        EXPECT_EQ(EnabledIds(snapshot), c.enabled) << c.what;
    }
    // Commands without a rule are never among the states: nothing grays them.
    for (const CommandState& state : CommandStates({}))
        if (state.kind == CommandState::Enable) EXPECT_NE(FindCommand(state.id)->rule, EnableRule::Always) << state.id;
}

TEST(IsWebAddress, OpensOnlyWebAddressesThatCannotLeaveTheirQuotes) {
    struct Case {
        const char16_t* url;
        bool open;
    } cases[] = {
        {u"http://example.org/a", true},
        {u"HTTPS://example.org/a?b=c|d", true},
        {u"ftp://ftp.example.org/pub/file.tar.gz", true},
        {u"file:///C:/Windows/System32/calc.exe", false},
        {u"C:\\Windows\\System32\\calc.exe", false},
        {u"calc.exe", false},
        {u"javascript:alert(1)", false},
        {u"ms-settings:privacy", false},
        {u"httpx://example.org/", false},
        {u" http://example.org/", false},                        // the scheme must come first
        {u"http://example.org/\" --new-window file:///C:/", false},   // a quote ends the browser's argument
        {u"http://example.org/a b", false},
        {u"http://example.org/\r\nfile:", false},
        {u"", false},
        {u"http", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.open) << std::string(c.url, c.url + std::char_traits<char16_t>::length(c.url));
}
