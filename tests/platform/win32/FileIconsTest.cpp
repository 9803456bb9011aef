#include <gtest/gtest.h>

#include "platform/FileIcons.h"

// The index comes from the name's extension alone; no file is looked at.
TEST(SmallIconIndex, DependsOnTheExtensionOnly) {
    std::int32_t text = platform::SmallIconIndex(u"no-such-file.txt");
    EXPECT_EQ(platform::SmallIconIndex(u"OTHER.TXT"), text);
    EXPECT_EQ(platform::SmallIconIndex(u"C:\\no\\such\\folder\\a.txt"), text);
    EXPECT_GE(text, 0);
    EXPECT_NE(platform::SmallIconIndex(u"program.exe"), text);
}
