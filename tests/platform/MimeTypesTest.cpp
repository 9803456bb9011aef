#include <gtest/gtest.h>

#include <string>

#include "platform/MimeTypes.h"
#include "platform/MimeTypesTable.h"
#include "platform/Text.h"

using platform::MimeTypesTable;

namespace {

std::string Narrow(const std::u16string& s) { return platform::WideToUtf8(s); }

const char kSample[] =
    "# comment line: text/plain txt\n"
    "\n"
    "application/x-none\n"                         // listed without extensions: does not count
    "application/x-none\t\tnone1 none2\n"          // the first line WITH extensions decides
    "image/jpeg\t\t\t\tjpeg jpg jpe\r\n"
    "text/html   html htm shtml   # trailing comment\n"
    "text/html   xhtml\n"                          // a later line for a known type is ignored
    "Text/X-Mixed  MiX\n"
    "audio/mpeg mpga mp2 mp3";                     // last line without a line break

std::string Lookup(const MimeTypesTable& t, const char16_t* type, const char16_t* name) {
    std::u16string ext;
    bool found = t.Lookup(type, name, ext);
    EXPECT_EQ(found, !ext.empty()) << Narrow(type);
    return found ? Narrow(ext) : "(none)";
}

}  // namespace

TEST(MimeTypesTable, ChoosesTheExtensionByTheRule) {
    MimeTypesTable t;
    t.Parse(kSample);
    struct Case { const char16_t* type; const char16_t* name; const char* ext; } cases[] = {
        {u"image/jpeg", u"photo", "jpeg"},             // no "." in the name: the first listed
        {u"image/jpeg", u"logo.jpg", "jpg"},           // the name's own extension is listed
        {u"image/jpeg", u"logo.JPG", "jpg"},           // ... compared ignoring case; the listed form is given
        {u"image/jpeg", u"a.jpe.png", "jpeg"},         // only the text after the LAST "." counts
        {u"image/jpeg", u"logo.", "jpeg"},
        {u"IMAGE/JPEG", u"", "jpeg"},                  // type compared ignoring ASCII case
        {u"text/html", u"index.htm", "htm"},
        {u"text/html", u"index.xhtml", "html"},        // from the first line only
        {u"text/x-mixed", u"", "MiX"},
        {u"application/x-none", u"", "none1"},
        {u"audio/mpeg", u"song.mp3", "mp3"},
        {u"text/plain", u"", "(none)"},                // only in a comment
        {u"text/htm", u"", "(none)"},                  // no prefix matches
        {u"text/html ", u"", "(none)"},
        {u"", u"", "(none)"},
        {u"image/j\u00E9peg", u"", "(none)"},
    };
    for (const auto& c : cases) {
        std::string expected = std::string(c.ext) == "(none)" ? c.ext : "." + std::string(c.ext);
        EXPECT_EQ(Lookup(t, c.type, c.name), expected) << Narrow(c.type) << " " << Narrow(c.name);
    }
}

TEST(MimeTypesTable, ToleratesOddText) {
    MimeTypesTable t;
    t.Parse("");
    t.Parse("\n\n#\n   \t\n");
    t.Parse("type/only-no-newline");
    t.Parse(std::string("bin/zero \0x y\n", 14));
    EXPECT_EQ(Lookup(t, u"type/only-no-newline", u""), "(none)");
    EXPECT_EQ(t.typeCount(), 1u);   // only the line with extensions
}

// The system's own database. Only types that both Debian's mime.types and
// Wine's registry know are compared across builds; text/html legitimately
// differs (".html" listed first in mime.types, ".htm" in the registry).
TEST(ExtensionForContentType, SystemDatabase) {
    struct Case { const char16_t* type; const char* ext; } cases[] = {
        {u"image/gif", ".gif"},
        {u"image/png", ".png"},
        {u"IMAGE/PNG", ".png"},
        {u"text/css", ".css"},
        {u"application/x-drovemark-unknown", ""},
        {u"", ""},
    };
    for (const auto& c : cases) {
        std::u16string ext = u"stale";
        bool found = platform::ExtensionForContentType(c.type, u"", ext);
        EXPECT_EQ(Narrow(ext), c.ext) << Narrow(c.type);
        EXPECT_EQ(found, *c.ext != 0) << Narrow(c.type);
    }
    std::u16string html;
    ASSERT_TRUE(platform::ExtensionForContentType(u"text/html", u"", html));
#ifdef _WIN32
    EXPECT_EQ(Narrow(html), ".htm");
#else
    EXPECT_EQ(Narrow(html), ".html");
    ASSERT_TRUE(platform::ExtensionForContentType(u"text/html", u"page.htm", html));
    EXPECT_EQ(Narrow(html), ".htm");
#endif
}

namespace {
bool FakeLookup(std::u16string_view type, std::u16string_view, std::u16string& ext) {
    if (type != u"x/fake") return false;
    ext = u".fk";
    return true;
}
}  // namespace

TEST(ExtensionForContentType, TestSeamReplacesTheSystemAndRestores) {
    std::u16string ext;
    platform::SetContentTypeLookupForTesting(&FakeLookup);
    EXPECT_TRUE(platform::ExtensionForContentType(u"x/fake", u"", ext));
    EXPECT_EQ(Narrow(ext), ".fk");
    EXPECT_FALSE(platform::ExtensionForContentType(u"image/gif", u"", ext));
    platform::SetContentTypeLookupForTesting(nullptr);
    EXPECT_TRUE(platform::ExtensionForContentType(u"image/gif", u"", ext));
    EXPECT_EQ(Narrow(ext), ".gif");
}
