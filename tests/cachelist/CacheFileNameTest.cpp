#include <gtest/gtest.h>

#include <string>

#include "cachelist/CacheFileName.h"
#include "platform/MimeTypes.h"
#include "platform/Text.h"

namespace {

std::string Narrow(std::u16string_view s) { return platform::WideToUtf8(s); }

// The registry of the Part's examples, the same on every build.
bool ExampleRegistry(std::u16string_view type, std::u16string_view, std::u16string& ext) {
    struct Entry { const char16_t* type; const char16_t* ext; };
    static const std::u16string longExt196 = u"." + std::u16string(195, u'x');
    static const std::u16string longExt197 = u"." + std::u16string(196, u'x');
    const Entry entries[] = {
        {u"image/gif", u".gif"},
        {u"text/html", u".htm"},
        {u"application/javascript", u".js"},
        {u"image/jpeg", u".jpg"},
        {u"x/no-dot", u"htm"},                // not an extension: never appended
        {u"x/odd", u".a/b:c"},                // the file-name rule applies to it too
        {u"x/colon", u".a:b"},
        {u"x/long196", longExt196.c_str()},
        {u"x/long197", longExt197.c_str()},
    };
    for (const auto& e : entries)
        if (type == e.type) {
            ext = e.ext;
            return true;
        }
    return false;
}

class CacheFileName : public testing::Test {
protected:
    void SetUp() override { platform::SetContentTypeLookupForTesting(&ExampleRegistry); }
    void TearDown() override { platform::SetContentTypeLookupForTesting(nullptr); }
};

}  // namespace

TEST_F(CacheFileName, DerivesNamesFromUrlAndContentType) {
    const std::u16string seg70(70, u'a');
    const std::u16string seg63(63, u'a');
    const std::u16string seg63b = std::u16string(63, u'b');
    struct Case { std::u16string url; const char16_t* type; std::u16string name; } cases[] = {
        // The Part's examples.
        {u"http://h/images/logo.gif", u"image/gif", u"logo.gif"},
        {u"http://h/page.php?id=42", u"text/html", u"42.htm"},
        {u"http://h/a.php?x=1&y=2", u"text/html", u"x=1&y=2.htm"},          // a second "=" keeps the query
        {u"http://www.example.com", u"text/html", u"www.example.com.htm"},  // a site root, its "/" dropped
        {u"http://h/js/jquery.min.js", u"application/javascript", u"jquery.min.js.js"},
        // The segment.
        {u"http://h/page.php?", u"text/html", u"page.php_.htm"},  // nothing after "?": it stays, as "_"
        {u"http://h/x?", u"", u"x_"},
        {u"http://h/q?=", u"", u""},                  // after "?" a single "=" with nothing behind it
        {u"http://h/q?a=b=c", u"", u"a=b=c"},
        {u"http://h/set=1", u"", u"1"},               // "=" without "?" counts too
        {u"http://h/p?v=a:b*c\"d<e>f|g\\h", u"", u"a_b_c_d_e_f_g_h"},
        {u"http://h/a/b?c/d", u"", u"d"},              // the last "/" may lie in the query
        {u"http://h/" + seg70, u"image/gif", seg63 + u".gif"},   // cut to 63 before the extension
        {u"http://h/" + seg70 + u".gif", u"image/gif", seg63 + u".gif"},
        {u"http://h/\u00FCber.gif", u"image/gif", u"\u00FCber.gif"},
        // No "/": only the extension.
        {u"no-slash-at-all", u"text/html", u".htm"},
        {u"no-slash-at-all", u"", u""},
        {u"", u"image/gif", u".gif"},
        {u"http://h/", u"text/html", u".htm"},         // an empty last segment
        // Whether the extension is appended.
        {u"http://h/a.HTML", u"text/html", u"a.HTML"},         // first 4 characters equal, ignoring case
        {u"http://h/a.ht", u"text/html", u"a.ht.htm"},         // the name's end differs from "m"
        {u"http://h/photo.jpeg", u"image/jpeg", u"photo.jpeg.jpg"},
        {u"http://h/x.gif.bak", u"image/gif", u"x.gif.bak"},  // compared from the FIRST "."
        {u"http://h/page", u"text/html; charset=utf-8", u"page.htm"},   // type cut at ";"
        {u"http://h/page", u"text/html ;charset=utf-8", u"page"},      // "text/html " is no type
        {u"http://h/page", u"TEXT/PLAIN", u"page"},                     // unregistered
        {u"http://h/page", u"x/no-dot", u"page"},
        {u"http://h/file", u"x/odd", u"file.a_b_c"},
        {u"http://h/n.a:b", u"x/colon", u"n.a_b"},   // compared before ":" is replaced: not appended
        // An append that would reach 260 characters is not made.
        {u"http://h/" + seg63b, u"x/long196", seg63b + u"." + std::u16string(195, u'x')},   // 259
        {u"http://h/" + seg63b, u"x/long197", seg63b},                                     // 260
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(DeriveCacheFileName(c.url, c.type)), Narrow(c.name)) << Narrow(c.url) << " | " << Narrow(c.type);
}

TEST_F(CacheFileName, ContentTypeIsCutTo254CharactersBeforeTheLookup) {
    std::u16string seen;
    platform::SetContentTypeLookupForTesting([](std::u16string_view type, std::u16string_view, std::u16string& ext) {
        ext = u"." + std::u16string(1, char16_t(u'0' + type.size() % 10)) + std::u16string(1, char16_t(u'0' + type.size() / 100));
        return true;
    });
    // 300 characters are looked up as 254: extension ".42".
    EXPECT_EQ(Narrow(DeriveCacheFileName(u"http://h/n", std::u16string(300, u't'))), "n.42");
}

TEST(CacheFileNameSlash, OnlyOneFinalSlashIsRemoved) {
    EXPECT_EQ(TrimFinalSlash(u"http://h/"), u"http://h");
    EXPECT_EQ(TrimFinalSlash(u"http://h/dir//"), u"http://h/dir/");
    EXPECT_EQ(TrimFinalSlash(u"http://h/a"), u"http://h/a");
    EXPECT_EQ(TrimFinalSlash(u"/"), u"");
    EXPECT_EQ(TrimFinalSlash(u""), u"");
}
