// The rules of the main window's commands, without a window; and which
// cached URLs may be opened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandTable.h"
#include "shell/WebAddress.h"

// Each row gives the expected result of every rule for one snapshot. OneSelected needs exactly one
// selection, AnySelected at least one, and AnyRows at least one row. While loading, every rule but
// Always is off, even with rows and a selection.
TEST(CommandRules, FollowTheRowsTheSelectionAndALoad) {
    struct Case {
        const char* what;
        std::int32_t rows, selected;
        bool loading;
        bool always, oneSelected, anySelected, anyRows, notLoading;
    } cases[] = {
        {"no rows", 0, 0, false, true, false, false, false, true},
        {"rows, none selected", 5, 0, false, true, false, false, true, true},
        {"one selected", 5, 1, false, true, true, true, true, true},
        {"two selected", 5, 2, false, true, false, true, true, true},
        {"while loading", 5, 1, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        CommandSnapshot snapshot;
        snapshot.rows = c.rows;
        snapshot.selected = c.selected;
        snapshot.loading = c.loading;
        EXPECT_EQ(RuleHolds(EnableRule::Always, snapshot), c.always) << c.what;
        EXPECT_EQ(RuleHolds(EnableRule::OneSelected, snapshot), c.oneSelected) << c.what;
        EXPECT_EQ(RuleHolds(EnableRule::AnySelected, snapshot), c.anySelected) << c.what;
        EXPECT_EQ(RuleHolds(EnableRule::AnyRows, snapshot), c.anyRows) << c.what;
        EXPECT_EQ(RuleHolds(EnableRule::NotLoading, snapshot), c.notLoading) << c.what;
    }
}

TEST(CommandRules, CheckMarksShowTheirOptionEachAlone) {
    // Each pass sets exactly one of the four options, so every check mark must follow its own
    // option and no other. None never holds.
    for (int option = 0; option < 4; ++option) {
        CommandSnapshot snapshot;
        snapshot.showGridLines = option == 0;
        snapshot.showInfoTip = option == 1;
        snapshot.showTimeInGmt = option == 2;
        snapshot.showDetailsPane = option == 3;
        EXPECT_EQ(CheckHolds(CheckMark::GridLines, snapshot), option == 0);
        EXPECT_EQ(CheckHolds(CheckMark::InfoTips, snapshot), option == 1);
        EXPECT_EQ(CheckHolds(CheckMark::TimeInGmt, snapshot), option == 2);
        EXPECT_EQ(CheckHolds(CheckMark::DetailsPane, snapshot), option == 3);
        EXPECT_FALSE(CheckHolds(CheckMark::None, snapshot));
    }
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
    // The failure message narrows each UTF-16 unit to a char, which is readable for these ASCII
    // cases.
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.open) << std::string(c.url, c.url + std::char_traits<char16_t>::length(c.url));
}
