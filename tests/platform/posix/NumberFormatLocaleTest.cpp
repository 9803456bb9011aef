/*
 * Checks that the grouped-number formatter takes its separator and grouping from LC_NUMERIC and
 * keeps the first style it reads. NumericLocale switches the locale and clears the formatter's
 * remembered style, so the next Format call reads it afresh. Its destructor restores the locale
 * and clears the style again, so no test inherits another's.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/NumberFormat.h"
#include "platform/Text.h"

namespace {

// Switches LC_NUMERIC for one test and makes the formatter read it again.
class NumericLocale {
public:
    explicit NumericLocale(const char* name) {
        // Copied at once, because the string setlocale returns may be overwritten by the next
        // setlocale call.
        saved_ = std::setlocale(LC_NUMERIC, nullptr);
        // False when the locale is not installed, and the locale then stays as it was.
        ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
        platform::SetNumberStyleForTesting(nullptr);
    }
    ~NumericLocale() {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        platform::SetNumberStyleForTesting(nullptr);
    }
    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_;
};

std::string Format(long long v) { return platform::WideToUtf8(platform::FormatGroupedNumber(v)); }

}  // namespace

TEST(FormatGroupedNumberPosix, TakesTheSeparatorAndGroupingOfLcNumeric) {
    {
        NumericLocale de("de_DE.UTF-8");
        ASSERT_TRUE(de.ok()) << "tools/setup.sh makes the de_DE.UTF-8 locale";
        EXPECT_EQ(Format(1234567), "1.234.567");
        EXPECT_EQ(Format(-1234), "-1.234");
    }
    {
        NumericLocale c("C");
        EXPECT_EQ(Format(1234567), "1,234,567");   // no grouping in C: groups of 3 and ","
        EXPECT_EQ(Format(-1), "-1");
    }
    {
        NumericLocale posix("POSIX");
        EXPECT_EQ(Format(12345), "12,345");
    }
}

TEST(FormatGroupedNumberPosix, ReadsTheLocaleOnlyOnce) {
    NumericLocale c("C");
    EXPECT_EQ(Format(1234), "1,234");
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(Format(1234), "1,234");   // the format read first is kept
    std::setlocale(LC_NUMERIC, saved.c_str());
}
