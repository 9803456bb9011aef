// The rows of the list without a view: the key a header click sorts by, the
// order of two rows, the status text, and the rows' states as data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Limits.h"
#include "i18n/LanguageFile.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"

using namespace testsupport;

TEST(NextSortKey, TheSortedColumnTurnsRoundAndAnyOtherStartsAscending) {
    struct Case {
        SortKey current, clicked;
        bool keepDirection;
        SortKey expected;
    } cases[] = {
        {0, 3, false, 3},                                    // another column: ascending
        {3, 3, false, 3 | kSortDescending},                  // the same column turns round ...
        {3 | kSortDescending, 3, false, 3},                  // ... and back
        {3 | kSortDescending, 5, false, 5},                  // a new column drops the direction
        {3, 3 | kSortDescending, true, 3 | kSortDescending}, // a kept key is taken as it is
        {3 | kSortDescending, 3 | kSortDescending, true, 3 | kSortDescending},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemList::NextSortKey(c.current, c.clicked, c.keepDirection), c.expected)
            << c.current << " " << c.clicked << " " << c.keepDirection;
}

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(CompareRows, TypedColumnsByValueTextColumnsFoldingAToZAndDescendingTurnsRound) {
    FakeItemList list;
    list.Add({{0, u"beta"}, {3, u"10"}, {5, u"300"}});
    list.Add({{0, u"Alpha"}, {3, u"9"}, {5, u"-2"}});
    list.Add({{0, u"ALPHA"}, {3, u"-1"}, {5, u"7"}});   // a length of -1 is the largest unsigned value

    struct Case {
        SortKey key;
        int a, b, expected;
    } cases[] = {
        {0, 0, 1, 1},   {0, 1, 2, 0},    {0 | kSortDescending, 0, 1, -1},
        {3, 0, 1, 1},   {3, 2, 0, 1},    {3 | kSortDescending, 2, 0, -1},   // "10" > "9" by value, not text
        {5, 1, 0, -1},  {5, 2, 0, -1},   {5 | kSortDescending, 1, 0, 1},    // signed times
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(list.CompareRows(c.key, c.a, c.b)), c.expected) << c.key << " " << c.a << " " << c.b;
    }
}

TEST(CompareRows, AColumnBeyondTheLastOrARecordThatDoesNotExistComparesEqual) {
    FakeItemList list;
    list.Add({{0, u"a"}});
    list.Add({{0, u"b"}});
    EXPECT_EQ(list.CompareRows(kFakeColumnCount, 0, 1), 0);   // only an edited settings file gives this key
    EXPECT_EQ(list.CompareRows(0, 0, 2), 0);
    EXPECT_EQ(list.CompareRows(0, -1, 0), 0);
}

TEST(StatusText, CountsRowsAndTheSelectionOnlyWhenThereIsOne) {
    EXPECT_EQ(ItemList::StatusText(0, 0), u"0 item(s)");
    EXPECT_EQ(ItemList::StatusText(12, 0), u"12 item(s)");
    EXPECT_EQ(ItemList::StatusText(12, 3), u"12 item(s), 3 Selected");
}

// After a load that could not read its database, the reason follows the
// counts; the whole text stays within what the status bar takes.
TEST(StatusText, AddsANoteOnlyWhenThereIsOneAndKeepsToTheStatusLimit) {
    EXPECT_EQ(ItemList::StatusText(10, 1, u""), u"10 item(s), 1 Selected");
    EXPECT_EQ(ItemList::StatusText(0, 0, u"the file does not exist"), u"0 item(s)  -  the file does not exist");

    const std::u16string longReason(400, u'x');
    const std::u16string cut = ItemList::StatusText(0, 0, longReason);
    ASSERT_EQ(cut.size(), std::size_t(limits::kStatusTextChars - 1));
    EXPECT_EQ(cut.substr(0, 14), u"0 item(s)  -  ");
    EXPECT_EQ(cut.back(), u'x');
}

TEST(StatusText, TakesTranslatedFormatsAndCutsEachPart) {
    ScratchFolder folder;
    std::string longText(300, 'x');
    WriteFileBytes(folder / "t_lng.ini", "[strings]\n4=%d Eintraege\n5=" + longText + " %d\n");
    GetLanguageFile().Load(ToWide(folder / "t_lng.ini"));
    const std::u16string text = ItemList::StatusText(7, 2);
    GetLanguageFile().Load(u"");
    EXPECT_EQ(text.substr(0, 11), u"7 Eintraege");
    EXPECT_EQ(text.size(), 11u + 254u);   // the second part is cut to 254 characters
}

namespace {
// The first column of every row, in row order.
std::vector<std::u16string> RowNames(FakeItemList& list) {
    std::vector<std::u16string> names;
    for (std::int32_t row = 0; row < list.RowCount(); ++row) names.push_back(list.ItemText(list.ItemAtRow(row), 0, 0));
    return names;
}
std::vector<std::int32_t> SelectedRows(const FakeItemList& list) {
    std::vector<std::int32_t> rows;
    for (std::int32_t row = 0; row < list.RowCount(); ++row)
        if (list.IsRowSelected(row)) rows.push_back(row);
    return rows;
}
}  // namespace

// Without a view the rows and their states are data all the same: the sync,
// the sort and Find keep them, and each state stays with its record.
TEST(ItemRows, StatesAreDataThatMoveWithTheirRecords) {
    FakeItemList list;
    for (const char16_t* name : {u"d", u"b", u"a", u"c"}) list.Add({{0, name}});
    list.sortKey = 0;
    list.SyncRows(true);
    EXPECT_EQ(RowNames(list), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(list.RowState(0), kRowSelected | kRowFocused);

    list.SetRowState(2, kRowSelected | kRowFocused, kRowSelected | kRowFocused);   // "c": the focus moves
    EXPECT_EQ(list.FocusedRow(), 2);
    EXPECT_EQ(SelectedRows(list), (std::vector<std::int32_t>{0, 2}));
    list.SortList(0, false);   // descending: d c b a
    EXPECT_EQ(RowNames(list), (std::vector<std::u16string>{u"d", u"c", u"b", u"a"}));
    EXPECT_EQ(SelectedRows(list), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(list.FocusedRow(), 1);
    EXPECT_EQ(list.SingleSelectedItem(), nullptr);

    // As the view notes the user's changes: every row, then a range.
    list.NoteRowStates(-1, -1, 0, kRowSelected | kRowFocused);
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_EQ(list.FocusedRow(), -1);
    list.NoteRowStates(1, 2, kRowSelected, kRowSelected);
    std::int32_t index = -1;
    EXPECT_EQ(list.FirstSelectedRow(&index), 1);
    EXPECT_EQ(index, 3);   // "c" was added fourth
    list.SetRowState(7, kRowSelected, kRowSelected);   // no such row: nothing changes
    EXPECT_EQ(list.SelectedCount(), 2);

    // Find selects only the match, from the row after the first selected one.
    EXPECT_TRUE(list.FindNext(FindQuery{u"A", kFindDown}));
    EXPECT_EQ(SelectedRows(list), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(list.FocusedRow(), 3);
    EXPECT_FALSE(list.FindNext(FindQuery{u"e", kFindDown}));
    EXPECT_EQ(SelectedRows(list), (std::vector<std::int32_t>{3}));

    list.DeleteAllRows();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_EQ(list.FocusedRow(), -1);
}
