// The rule for a translator's address: web pages and mail addresses only,
// under the same "one argument" rule as cached URLs.

#include <gtest/gtest.h>

#include <string>

#include "shell/WebAddress.h"

TEST(IsWebOrMailAddress, OpensOnlyHttpHttpsAndMailtoThatStayOneArgument) {
    struct Case {
        const char16_t* url;
        bool open;
    } cases[] = {
        {u"https://translator.example.org/", true},
        {u"HTTP://translator.example.org/", true},
        {u"mailto:someone@example.org", true},
        {u"MailTo:someone@example.org?subject=Drovemark", true},
        {u"ftp://example.org/", false},   // a cached URL may be; a translator's address is a page or a mailbox
        {u"C:\\Windows\\System32\\calc.exe", false},
        {u"file:///C:/Windows/System32/calc.exe", false},
        {u"\\\\server\\share\\run.exe", false},
        {u"javascript:alert(1)", false},
        {u"  https://translator.example.org/", false},
        {u"mailto:a@example.org\" /c calc", false},
        {u"https://example.org/\tfile:", false},
        {u"mailto", false},
        {u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebOrMailAddress(c.url), c.open)
            << std::string(c.url, c.url + std::char_traits<char16_t>::length(c.url));
}
