// The system's error texts on Windows: the message table's text with its line
// break, and "Unknown Error" for a code the system has no text for.

#include <gtest/gtest.h>

#include "platform/ErrorText.h"
#include "report/ErrorBox.h"

TEST(WindowsErrorText, SystemTextKeepsItsLineBreak) {
    std::u16string text = platform::GetErrorText(2);   // ERROR_FILE_NOT_FOUND
    ASSERT_GE(text.size(), 3u);
    EXPECT_NE(text, u"Unknown Error");
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");
}

TEST(WindowsErrorText, CodeWithoutTextIsUnknownError) {
    EXPECT_EQ(platform::GetErrorText(0x2000ABCD), u"Unknown Error");   // a customer code nobody defined
    EXPECT_EQ(FormatErrorMessage(0x2000ABCD), u"Error 536914893: Unknown Error");
}
