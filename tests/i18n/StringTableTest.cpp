// Every text of the string table reaches GetString unchanged, through the
// resource loader on Windows and the compiled-in table on POSIX.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "i18n/GetString.h"
#include "i18n/LanguageFile.h"
#include "i18n/StringIds.h"
#include "platform/StringResources.h"
#include "platform/Text.h"

namespace {

struct TableRow {
    std::int32_t id;
    const char16_t* text;
};

// Each DM_STRING row of the included table turns into {id, text}. Putting u"" in front makes the
// joined literal a UTF-16 string.
#define DM_STRING(name, id, text) {id, u"" text},
const TableRow kTable[] = {
#include "resources/StringTable.inc"
};
#undef DM_STRING

class StringTable : public testing::Test {
protected:
    void SetUp() override { GetLanguageFile().Load(u""); }   // no translation
};

}  // namespace

TEST_F(StringTable, EveryTextReachesGetString) {
    std::set<std::int32_t> ids;
    for (const auto& row : kTable) {
        // insert returns false in .second when the id is already in the set, which catches a
        // duplicate row.
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice in the table";
        EXPECT_EQ(std::u16string(GetString(row.id)), row.text) << row.id;
        // Adding kBuiltInString to an id also gives the built-in text.
        EXPECT_EQ(std::u16string(GetString(row.id + kBuiltInString)), row.text) << row.id;
        char16_t buffer[4096];
        // LoadBuiltInString returns the number of characters copied, which must equal the full
        // text length.
        EXPECT_EQ(platform::LoadBuiltInString(row.id, buffer, 4096), platform::WideLength(row.text)) << row.id;
    }
}

TEST_F(StringTable, HoldsTheProgramsTexts) {
    struct Expected { std::int32_t id; const char16_t* text; } expected[] = {
        {kStrItemCount, u"%d item(s)"},
        {kStrSelectedCount, u", %d Selected"},
        {kStrReportTitle, u"Safari Cache List"},
        {kStrLoadingFormat, u"Loading... %d"},
        {kStrFormatCommaDelimited, u"Comma Delimited Text File"},
        {kStrColumnExpirationTime, u"Expiration Time"},
        {kStrColumnContentEncoding, u"Content Encoding"},
        {kStrColumnCacheControl, u"Cache-Control"},
        {kStrEvidenceRecordTitle, u"Save the record of the evidence"},
    };
    for (const auto& e : expected) EXPECT_EQ(std::u16string(GetString(e.id)), e.text) << e.id;
    // These pin the numbers of two ids and the table's size of 43 rows.
    EXPECT_EQ(kStrFormatCommaDelimited, 507);
    EXPECT_EQ(kStrColumnContentEncoding, 1007);
    EXPECT_EQ(sizeof kTable / sizeof kTable[0], 43u);
}

TEST_F(StringTable, StringsWithoutTextAreEmptyNotNull) {
    // Negative, zero, very large and textless ids all give a non-null empty string, never null.
    for (std::int32_t id : {kStrCacheDbFilter, kStrAllFilesFilter, 0, 12, 1099, 65535, -1, 70000, 0x7FFFFFFF}) {
        const char16_t* text = GetString(id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_EQ(text[0], u'\0') << id;
    }
    char16_t buffer[8] = u"stale";
    // An id with no text returns 0 and clears the old contents of the buffer.
    EXPECT_EQ(platform::LoadBuiltInString(601, buffer, 8), 0u);
    EXPECT_EQ(buffer[0], u'\0');
    // An 8-character buffer holds seven characters plus the terminator, so "Safari Cache List" is
    // cut to "Safari ".
    EXPECT_EQ(platform::LoadBuiltInString(kStrReportTitle, buffer, 8), 7u) << "cut to the buffer";
    EXPECT_EQ(std::u16string(buffer), u"Safari ");
}
