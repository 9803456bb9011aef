// The item list model: columns, item storage, display order and the column
// settings, on a twelve-column test list without a list control.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "i18n/LanguageFile.h"
#include "platform/Profile.h"
#include "settings/ConfigStore.h"
#include "support/FakeItemList.h"
#include "support/TestFiles.h"

using namespace testsupport;

namespace {

// BuildDisplayOrder fills displayOrder with visibleColumnCount column indexes, which are read back
// from that array.
std::vector<std::int32_t> DisplayOrder(ItemList& list) {
    list.BuildDisplayOrder();
    return std::vector<std::int32_t>(list.displayOrder, list.displayOrder + list.visibleColumnCount);
}

// Returns the half-open range [from, to).
std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> out;
    for (std::int32_t i = from; i < to; ++i) out.push_back(i);
    return out;
}

// A language file in a scratch folder, loaded for the test's lifetime.
class LoadedLanguageFile {
public:
    explicit LoadedLanguageFile(const std::string& contents) {
        WriteFileBytes(folder_ / "lang.ini", contents);
        GetLanguageFile().Load(ToWide(folder_ / "lang.ini"));
    }
    // Points the language at a name in the same folder that is never written, before the folder
    // member is destroyed.
    ~LoadedLanguageFile() { GetLanguageFile().Load(ToWide(folder_ / "none.ini")); }

private:
    ScratchFolder folder_;
};

}  // namespace

// Display titles come through the string table, so 1003 changes column 2's title, while report
// titles and widths are kept separately (250 for display, 20 for the report).
TEST(ItemListColumns, DisplayTitlesAreTranslatedReportTitlesStayBuiltIn) {
    LoadedLanguageFile language("[strings]\r\n1003=Adresse\r\n");
    FakeItemList list;
    ASSERT_EQ(list.columnCount, 12);
    EXPECT_EQ(std::u16string(list.columns[2].title), u"Adresse");
    EXPECT_EQ(std::u16string(list.reportColumns[2].title), u"URL");
    EXPECT_EQ(std::u16string(list.columns[7].title), u"Last Modified Time");
    EXPECT_EQ(list.columns[2].width, 250);
    EXPECT_EQ(list.reportColumns[2].width, 20);
    // Without saved settings every column is visible in column order, width 100.
    EXPECT_EQ(DisplayOrder(list), Range(0, 12));
    EXPECT_EQ(list.columnState.entries[9].width, 100);
}

TEST(ItemListColumns, TableRowsLandAtTheirIdWhateverTheirOrder) {
    // The rows are given out of order, and InitColumns puts each one at the column index in its
    // first field.
    const ColumnTableRow table[2] = {FakeRow(1, kStrColumnUrl, 250), FakeRow(0, kStrColumnFilename, 120)};
    FakeItemList list;
    list.InitColumns(table, 2);
    EXPECT_EQ(std::u16string(list.columns[0].title), u"Filename");
    EXPECT_EQ(std::u16string(list.columns[1].title), u"URL");
    EXPECT_EQ(list.columns[1].width, 250);
}

// With the growth step set to 64, 64 records fill the storage exactly, and the 65th raises the
// capacity from 64 to 128.
TEST(ItemListItems, GrowthKeepsRecordsAndResetsImages) {
    FakeItemList list;
    EXPECT_EQ(list.itemGrowthStep, 32);
    list.itemGrowthStep = 64;
    for (int i = 0; i < 64; ++i) list.Add({{0, u"item" + std::u16string(1, char16_t(u'A' + i % 26))}, {3, u"7"}});
    EXPECT_EQ(list.ItemCapacity(), 64);

    FakeItem record{};
    record.ops = &kFakeItemOps;
    // A text index of -1 in every column means the record has no text, so column 0 reads empty for
    // it.
    for (std::int32_t& t : record.text) t = -1;
    record.image = 5;
    record.overlay = 2;
    ListItem* stored = list.AddItem(&record);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(list.itemCount, 65);
    EXPECT_EQ(list.ItemCapacity(), 128);
    EXPECT_EQ(stored, list.ItemAt(64));
    // The stored record's image and overlay are -1, not the 5 and 2 it was given, and the images
    // of earlier records are -1 too.
    EXPECT_EQ(stored->image, -1);
    EXPECT_EQ(stored->overlay, -1);
    std::vector<std::u16string> names = list.Column(0);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(names[std::size_t(i)], u"item" + std::u16string(1, char16_t(u'A' + i % 26))) << i;
        EXPECT_EQ(list.ItemAt(i)->image, -1);
    }
    EXPECT_EQ(names[64], u"");
}

TEST(ItemListItems, FreeItemsDestroysEveryRecord) {
    FakeItemList list;
    list.Add({{0, u"a"}});
    list.Add({{0, u"b"}});
    list.Add({{0, u"c"}});
    // The counter is reset so that it counts only the records this FreeItems call destroys.
    FakeDestroyCount() = 0;
    list.FreeItems();
    EXPECT_EQ(FakeDestroyCount(), 3);
    EXPECT_EQ(list.itemCount, 0);
    EXPECT_EQ(list.ItemStorage(), nullptr);
}

// ---------------------------------------------------------------- display order

struct PlacementCase {
    const char* name;
    std::vector<std::vector<int>> changes;   // {column, width, position} on top of the defaults
    std::vector<std::int32_t> expected;
};

class DisplayOrderTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(DisplayOrderTest, FollowsWidthsAndPositions) {
    FakeItemList list;
    // Each change writes {width, position} into the entry for that column.
    for (const auto& change : GetParam().changes)
        list.columnState.entries[change[0]] = {std::int16_t(change[1]), std::int16_t(change[2])};
    EXPECT_EQ(DisplayOrder(list), GetParam().expected);
}

std::vector<std::int32_t> Without(std::int32_t column) {
    std::vector<std::int32_t> out = Range(0, 12);
    out.erase(out.begin() + column);
    return out;
}

// A width of 0 or less hides a column. Visible columns are sorted by position, and equal positions
// keep column order, so column 9 at position 1 comes after column 1. Out-of-range positions still
// sort: column 11 at -3 goes first, and column 0 at 40 goes last.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DisplayOrderTest,
    testing::Values(
        PlacementCase{"WidthZeroHides", {{3, 0, 3}}, Without(3)},
        PlacementCase{"NegativeWidthHides", {{0, -5, 0}}, Without(0)},
        PlacementCase{"MovedColumnMoves", {{0, 100, 2}, {2, 100, 0}}, {2, 1, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        PlacementCase{"TiesKeepColumnOrder", {{9, 100, 1}}, {0, 1, 9, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
        PlacementCase{"PositionsAreClamped", {{0, 100, 40}, {11, 100, -3}}, {11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
        PlacementCase{"AllZeroHidesEverything",
                      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                       {6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}, {10, 0, 0}, {11, 0, 0}},
                      {}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- settings

class ColumnSettingsTest : public testing::Test {
protected:
    std::u16string File() { return ToWide(folder_ / "drovemark.cfg"); }
    // Every settings file starts with a [General] section header.
    void WriteSettings(const std::string& lines) { WriteFileBytes(folder_ / "drovemark.cfg", "[General]\r\n" + lines); }
    // A value of the saved file, as the profile functions read it.
    std::u16string SavedValue(const char16_t* key) {
        char16_t buffer[512];
        // ProfileReadString returns the number of characters read, so the string is built from
        // only those.
        std::size_t n = platform::ProfileReadString(u"General", key, u"", buffer, 512, File().c_str());
        return std::u16string(buffer, n);
    }
    void Load(ItemList& list) {
        // The first argument 0 loads the settings into the list, while the save test passes 1 to
        // write them.
        ConfigStore store(0, File().c_str(), u"General");
        list.ExchangeSettings(store);
    }
    ScratchFolder folder_;
};

TEST_F(ColumnSettingsTest, SavedLayoutIsWrittenAsHexAndReadBack) {
    FakeItemList list;
    list.columnState.entries[0] = {120, 0};
    list.columnState.entries[1] = {120, 1};
    list.columnState.entries[2] = {250, 2};
    list.columnState.entries[11] = {0, 11};
    list.sortKey = 4099;
    {
        ConfigStore store(1, File().c_str(), u"General");
        list.ExchangeSettings(store);
    }
    std::u16string value = SavedValue(u"Columns");
    // There are 12 entries of 4 bytes, giving 48 two-digit hex bytes with 47 spaces between them:
    // 143 characters. Width and position are each 16-bit little-endian, so 120 is "78 00" and 250
    // is "FA 00".
    EXPECT_EQ(value.size(), 143u);
    EXPECT_EQ(value.substr(0, 35), u"78 00 00 00 78 00 01 00 FA 00 02 00");
    EXPECT_EQ(value.substr(value.size() - 11), u"00 00 0B 00");
    // The sort key is saved in decimal, not hex.
    EXPECT_EQ(SavedValue(u"Sort"), u"4099");

    FakeItemList loaded;
    Load(loaded);
    EXPECT_EQ(loaded.sortKey, 4099);
    EXPECT_EQ(loaded.columnState.entries[2].width, 250);
    // Column 11 was saved with width 0, so it stays hidden after loading.
    EXPECT_EQ(DisplayOrder(loaded), Without(11));
}

TEST_F(ColumnSettingsTest, MissingKeysKeepDefaults) {
    WriteSettings("ShowGridLines=1\r\n");
    FakeItemList list;
    list.sortKey = 77;
    Load(list);
    // A missing Sort key replaces the 77 with 0, while a missing Columns key leaves the layout as
    // it was.
    EXPECT_EQ(list.sortKey, 0);   // the default sort key when "Sort" is missing
    EXPECT_EQ(DisplayOrder(list), Range(0, 12));
    EXPECT_EQ(list.columnState.entries[5].width, 100);
}

TEST_F(ColumnSettingsTest, ShortValueChangesOnlyLeadingEntries) {
    // Six bytes set column 0 to width 0x000A = 10 and position 5, then set column 1's width to 0.
    WriteSettings("Columns=0A 00 05 00 00 00\r\nSort=4101\r\n");
    FakeItemList list;
    Load(list);
    EXPECT_EQ(list.columnState.entries[0].width, 10);
    EXPECT_EQ(list.columnState.entries[0].position, 5);
    // Column 1's width bytes were reached (0), its position bytes were not.
    EXPECT_EQ(list.columnState.entries[1].width, 0);
    EXPECT_EQ(list.columnState.entries[1].position, 1);
    EXPECT_EQ(list.columnState.entries[2].width, 100);
    EXPECT_EQ(list.sortKey, 4101);
    // Column 1 is hidden. Columns 2 to 4 keep positions 2 to 4, and column 0 at position 5 comes
    // before column 5 at the same position by column order.
    EXPECT_EQ(DisplayOrder(list), (std::vector<std::int32_t>{2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(ColumnSettingsTest, AllZeroValueHidesEveryColumnWithoutControl) {
    std::string zeros;
    // 48 zero bytes cover all 12 entries, so every width is 0.
    for (int i = 0; i < 48; ++i) zeros += i ? " 00" : "00";
    WriteSettings("Columns=" + zeros + "\r\n");
    FakeItemList list;
    Load(list);
    EXPECT_TRUE(DisplayOrder(list).empty());
}

// ---------------------------------------------------------------- find

class SearchAllColumns : public FakeItemList {
public:
    // Makes every column searchable, while the base list searches only column 0.
    bool IsColumnSearchable(std::int32_t) override { return true; }
};

// Whole-word matching rejects "image" inside "image/png" but accepts the full "IMAGE/PNG". Without
// match case only ASCII letters are folded, so "été" does not match "Été".
TEST(ItemListFind, MatchesByFlagsFoldingOnlyAsciiLetters) {
    SearchAllColumns list;
    const ListItem* item = list.Add({{0, u"logo.png"}, {1, u"image/png"}, {2, u"Text \u00C9t\u00E9"}});
    struct Case {
        const char16_t* text;
        std::uint32_t flags;
        bool expected;
    } cases[] = {
        {u"image", kFindDown, true},
        {u"image", kFindDown | kFindWholeWord, false},
        {u"IMAGE/PNG", kFindDown | kFindWholeWord, true},
        {u"IMAGE/PNG", kFindDown | kFindWholeWord | kFindMatchCase, false},
        {u"TEXT", 0, true},
        {u"TEXT", kFindMatchCase, false},
        {u"\u00E9t\u00E9", 0, false},   // accented capitals are not folded
        {u"\u00C9t\u00E9", kFindMatchCase, true},
        {u"none", 0, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(list.ItemMatchesFind(item, FindQuery{cases[i].text, cases[i].flags}), cases[i].expected)
            << "case " << i;
}

TEST(ItemListFind, BaseListSearchesColumnZeroOnly) {
    FakeItemList list;
    const ListItem* item = list.Add({{0, u"logo.png"}, {1, u"image/png"}});
    EXPECT_TRUE(list.ItemMatchesFind(item, FindQuery{u"logo", 0}));
    // "image" is in column 1, which the base list does not search.
    EXPECT_FALSE(list.ItemMatchesFind(item, FindQuery{u"image", 0}));
}
