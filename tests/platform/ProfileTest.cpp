// The profile functions, run against the Windows API (under Wine) and against
// the POSIX reader and writer with the same expectations; and the snapshot
// that reads a profile file once, against the profile functions.
#include <gtest/gtest.h>

#include <string>

#include "platform/Profile.h"
#include "platform/ProfileSnapshot.h"
#include "platform/Text.h"
#include "support/TestFiles.h"

using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::Utf16File;
using testsupport::WriteFileBytes;

namespace {

// Prefills the buffer with '#' so that a terminator found at buffer[n] must have been written by
// the call. It checks that the count stays below capacity and returns only the first n characters.
// The "<default>" default keeps a missing key apart from a present but empty value.
std::u16string ReadText(const std::u16string& file, const char16_t* section, const char16_t* key,
                        const char16_t* defaultText = u"<default>", std::size_t capacity = 256) {
    std::u16string buffer(capacity, u'#');
    std::size_t n = platform::ProfileReadString(section, key, defaultText, buffer.data(), capacity, file.c_str());
    // Even a cut value leaves room for the terminator, so n is at most capacity - 1; reading
    // "hello" with capacity 4 gives n = 3.
    EXPECT_LT(n, capacity);
    EXPECT_EQ(buffer[n], u'\0') << "the copied text is terminated";
    return buffer.substr(0, n);
}

// Each key of General exercises one rule checked below: trimming, quote removal, a lone quote, an
// empty value, several '=' signs and leading digits for integers. The blank line and the [Other]
// section check that a lookup does not run on into the next section.
const char kHandWritten[] =
    "; settings written by hand\r\n"
    "[General]\r\n"
    "Plain=hello\r\n"
    "  Spaced  =   some text   \r\n"
    "Quoted=\"  inner  \"\r\n"
    "Single='x'\r\n"
    "Unbalanced=\"abc\r\n"
    "Empty=\r\n"
    "Equals=a=b=c\r\n"
    "Number=12abc\r\n"
    "Negative= -42\r\n"
    "Word=abc\r\n"
    "\r\n"
    "[Other]\r\n"
    "Only=elsewhere\r\n";

}  // namespace

TEST(ProfileRead, ValuesFollowTheProfileRules) {
    ScratchFolder dir;
    WriteFileBytes(dir / "hand.ini", kHandWritten);
    const std::u16string file = ToWide(dir / "hand.ini");
    struct Case { const char16_t* key; std::u16string expected; } cases[] = {
        {u"Plain", u"hello"},
        {u"PLAIN", u"hello"},               // key names ignore letter case
        {u"Spaced", u"some text"},          // outer spaces of name and value trimmed
        {u"Quoted", u"  inner  "},          // one enclosing pair of quotes removed, inside kept
        {u"Single", u"x"},
        {u"Unbalanced", u"\"abc"},          // a lone quote stays
        {u"Empty", u""},                    // present but empty: not the default
        {u"Equals", u"a=b=c"},              // the first "=" splits
        {u"Missing", u"<default>"},
        {u"Only", u"<default>"},            // a key of another section
    };
    // Every case names the section as "general", so each one also checks that section names ignore
    // letter case.
    for (const auto& c : cases) EXPECT_EQ(ReadText(file, u"general", c.key), c.expected);
    EXPECT_EQ(ReadText(file, u"OTHER", u"only"), u"elsewhere");
    EXPECT_EQ(ReadText(file, u"Nowhere", u"Plain"), u"<default>");
    // A null default reads as an empty text rather than failing.
    EXPECT_EQ(ReadText(file, u"General", u"Missing", nullptr), u"");
}

// "12abc" gives 12 and "abc" gives 0, so digits are read up to the first other character. Unlike
// ReadText, an empty value counts as absent here and gives the default 77.
TEST(ProfileRead, IntegersReadTheirLeadingDigits) {
    ScratchFolder dir;
    WriteFileBytes(dir / "hand.ini", kHandWritten);
    const std::u16string file = ToWide(dir / "hand.ini");
    struct Case { const char16_t* key; std::int32_t expected; } cases[] = {
        {u"Number", 12}, {u"Negative", -42}, {u"Word", 0}, {u"Empty", 77}, {u"Missing", 77},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ProfileReadInt(u"General", c.key, 77, file.c_str()), c.expected);
    // A file that does not exist gives the default, here -5.
    const std::u16string absent = ToWide(dir / "absent.ini");
    EXPECT_EQ(platform::ProfileReadInt(u"General", u"Number", -5, absent.c_str()), -5);
}

TEST(ProfileRead, CutsLongValuesToTheBuffer) {
    ScratchFolder dir;
    WriteFileBytes(dir / "hand.ini", kHandWritten);
    const std::u16string file = ToWide(dir / "hand.ini");
    // Capacity 4 leaves room for three characters and the terminator: "hello" comes back as "hel".
    // A default is cut the same way, so "long default" with capacity 5 gives "long".
    EXPECT_EQ(ReadText(file, u"General", u"Plain", u"", 4), u"hel");
    EXPECT_EQ(ReadText(file, u"General", u"Missing", u"long default", 5), u"long");
}

TEST(ProfileRead, ReadsUtf16FilesWithByteOrderMark) {
    ScratchFolder dir;
    // Utf16File writes the text as UTF-16 with a byte order mark, so accented Latin, a symbol and
    // CJK characters must come back unchanged. The value " 31 " also checks that integers skip
    // surrounding spaces.
    WriteFileBytes(dir / "wide.ini", Utf16File(u"[strings]\r\n8=Gr\u00FC\u00DFe \u2603 \u65E5\u672C\r\n9= 31 \r\n"));
    const std::u16string file = ToWide(dir / "wide.ini");
    EXPECT_EQ(ReadText(file, u"Strings", u"8"), u"Gr\u00FC\u00DFe \u2603 \u65E5\u672C");
    EXPECT_EQ(platform::ProfileReadInt(u"strings", u"9", 0, file.c_str()), 31);
}

// The fourth write uses different letter case for both section and key, and it must replace First
// rather than add a second entry.
TEST(ProfileWrite, CreatesReplacesAndDeletes) {
    ScratchFolder dir;
    const std::u16string file = ToWide(dir / "new.ini");
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"First", u"1", file.c_str()));
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"Second", u"two", file.c_str()));
    ASSERT_TRUE(platform::ProfileWriteString(u"Other", u"First", u"elsewhere", file.c_str()));
    ASSERT_TRUE(platform::ProfileWriteString(u"general", u"FIRST", u"replaced", file.c_str()));
    EXPECT_EQ(ReadText(file, u"General", u"First"), u"replaced");
    EXPECT_EQ(ReadText(file, u"General", u"Second"), u"two");
    EXPECT_EQ(ReadText(file, u"Other", u"First"), u"elsewhere");

    // A null value removes just that key; its neighbour Second stays.
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"First", nullptr, file.c_str()));
    EXPECT_EQ(ReadText(file, u"General", u"First"), u"<default>");
    EXPECT_EQ(ReadText(file, u"General", u"Second"), u"two");

    // A null key with a null value removes the whole Other section and leaves General untouched.
    ASSERT_TRUE(platform::ProfileWriteString(u"Other", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(ReadText(file, u"Other", u"First"), u"<default>");
    EXPECT_EQ(ReadText(file, u"General", u"Second"), u"two");
}

TEST(ProfileWrite, KeepsEveryCharacterOfTheValue) {
    // A new file must not be written in a narrow code page that loses characters.
    ScratchFolder dir;
    const std::u16string file = ToWide(dir / "unicode.ini");
    // The value mixes a Latin letter outside ASCII, CJK characters, a symbol and an emoji that is
    // a surrogate pair in UTF-16, so every character must survive the written file.
    const std::u16string value = u"C:\\Users\\\u0141ukasz\\\u65E5\u672C \u2603 \U0001F600";
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"CopyFilesFolder", value.c_str(), file.c_str()));
    EXPECT_EQ(ReadText(file, u"General", u"CopyFilesFolder"), value);
}

TEST(ProfileWrite, ALineBreakCannotAddKeys) {
    ScratchFolder dir;
    const std::u16string file = ToWide(dir / "inject.ini");
    // The value carries CR LF followed by a key assignment. Reading back gives only the text
    // before the break, and RememberFilename stays absent (default 0), so the break did not start
    // a new key line.
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"Folder", u"first\r\nRememberFilename=1", file.c_str()));
    EXPECT_EQ(ReadText(file, u"General", u"Folder"), u"first");
    EXPECT_EQ(platform::ProfileReadInt(u"General", u"RememberFilename", 0, file.c_str()), 0);
}

namespace {

// Odd lines of both kinds of file: keys before any section, sections named
// twice, names with spaces and another case, comments, lines without "=",
// tabs, and a value that is only a pair of quotes.
const char kOddLines[] =
    "Orphan=before any section\r\n"
    "[General]\r\n"
    "Plain=hello\r\n"
    "\tTabbed\t=\t tab value\t\r\n"
    "; Commented=no\r\n"
    "NoEquals\r\n"
    "=no name\r\n"
    "Quotes=\"\"\r\n"
    "Twice=first\r\n"
    "Twice=second\r\n"
    "[ Other Section ]\r\n"
    "Spaced Key = spaced value\r\n"
    "[general]\r\n"
    "Later=in the second General\r\n"
    "Plain=shadowed\r\n";

}  // namespace

// Compares the snapshot with the profile functions, lookup by lookup, over four files including
// one that does not exist. The expected values are not written out; they come from
// ProfileReadString and ProfileReadInt, so any rule the snapshot applies differently shows up as a
// mismatch.
TEST(ProfileSnapshot, AnswersAsTheProfileFunctions) {
    ScratchFolder dir;
    WriteFileBytes(dir / "hand.ini", kHandWritten);
    WriteFileBytes(dir / "odd.ini", kOddLines);
    WriteFileBytes(dir / "wide.ini", Utf16File(u"[strings]\r\n8=Gr\u00FC\u00DFe \u2603\r\n9= 31 \r\n"));
    // The lookups mix keys from all three files, so most of them miss in any one file and compare
    // the defaults too. They cover differing case, a key before any section, a commented key with
    // and without its ';', an empty key name, duplicate keys, a section named twice, and names
    // padded with spaces.
    const struct { const char16_t* section; const char16_t* key; } lookups[] = {
        {u"General", u"Plain"}, {u"GENERAL", u"plain"}, {u"General", u"Spaced"}, {u"General", u"Quoted"},
        {u"General", u"Single"}, {u"General", u"Unbalanced"}, {u"General", u"Empty"}, {u"General", u"Equals"},
        {u"General", u"Number"}, {u"General", u"Negative"}, {u"General", u"Word"}, {u"General", u"Missing"},
        {u"Other", u"Only"}, {u"Nowhere", u"Plain"}, {u"General", u"Orphan"}, {u"General", u"Tabbed"},
        {u"General", u"Commented"}, {u"General", u"; Commented"}, {u"General", u"NoEquals"}, {u"General", u""},
        {u"General", u"Quotes"}, {u"General", u"Twice"}, {u"Other Section", u"Spaced Key"},
        {u" other section ", u"spaced key"}, {u"General", u"Later"}, {u"strings", u"8"}, {u"Strings", u"9"},
    };
    for (const char* name : {"hand.ini", "odd.ini", "wide.ini", "absent.ini"}) {
        const std::u16string file = ToWide(dir / name);
        platform::ProfileSnapshot snapshot;
        // Load reports false only for absent.ini, yet fileName is set even then, as the next check
        // shows.
        EXPECT_EQ(snapshot.Load(file), std::string(name) != "absent.ini");
        EXPECT_EQ(snapshot.fileName(), file);
        for (const auto& lookup : lookups) {
            SCOPED_TRACE(std::string(name) + " " + platform::WideToUtf8(lookup.section) + "/" +
                         platform::WideToUtf8(lookup.key));
            // 64 is the same capacity given to ReadText below, so cut values are compared like for
            // like.
            char16_t buffer[64];
            const std::size_t n = snapshot.ReadString(lookup.section, lookup.key, u"<default>", buffer, 64);
            EXPECT_EQ(std::u16string(buffer, n), ReadText(file, lookup.section, lookup.key, u"<default>", 64));
            EXPECT_EQ(snapshot.ReadInt(lookup.section, lookup.key, 77),
                      platform::ProfileReadInt(lookup.section, lookup.key, 77, file.c_str()));
        }
    }
}

// After Load, changes to the file on disk are not seen until Load is called again. Set changes
// only the in-memory copy, and the value is read back under the file's trimming and quoting rules.
TEST(ProfileSnapshot, ReadsTheFileOnceAndTakesInItsOwnWrites) {
    ScratchFolder dir;
    WriteFileBytes(dir / "s.ini", "[General]\nKept=1\nCut=abcdef\n");
    const std::u16string file = ToWide(dir / "s.ini");
    platform::ProfileSnapshot snapshot;
    ASSERT_TRUE(snapshot.Load(file));
    WriteFileBytes(dir / "s.ini", "[General]\nKept=2\nNew=3\n");
    EXPECT_EQ(snapshot.ReadInt(u"General", u"Kept", 0), 1);
    EXPECT_EQ(snapshot.ReadInt(u"General", u"New", 0), 0);
    char16_t buffer[4];
    // A null default with a cut value still gives three characters and a terminator in four slots.
    EXPECT_EQ(snapshot.ReadString(u"General", u"Cut", nullptr, buffer, 4), 3u);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // A null section finds nothing, so the default "dflt" is returned, cut to "dfl".
    EXPECT_EQ(snapshot.ReadString(nullptr, u"Cut", u"dflt", buffer, 4), 3u);
    EXPECT_EQ(std::u16string(buffer), u"dfl");

    // What the program writes itself comes back as the file would give it.
    snapshot.Set(u"general", u"KEPT", u"  '9'  \r\nSort=1");
    // Set also adds a section that did not exist, which is found again in any letter case.
    snapshot.Set(u"Other", u"Added", u"x");
    std::u16string value;
    EXPECT_TRUE(snapshot.Find(u"General", u"Kept", value));
    EXPECT_EQ(value, u"9");
    EXPECT_FALSE(snapshot.Find(u"General", u"Sort", value));
    EXPECT_TRUE(snapshot.Find(u"other", u"added", value));
    EXPECT_EQ(value, u"x");

    // Reloading drops the value set in memory (Kept reads 2, not 9) and picks up the file's new
    // key.
    ASSERT_TRUE(snapshot.Load(file));   // loading again reads the file again
    EXPECT_EQ(snapshot.ReadInt(u"General", u"Kept", 0), 2);
    EXPECT_EQ(snapshot.ReadInt(u"General", u"New", 0), 3);
    // Clear empties both the file name and the values, so lookups fall back to their default.
    snapshot.Clear();
    EXPECT_TRUE(snapshot.fileName().empty());
    EXPECT_EQ(snapshot.ReadInt(u"General", u"Kept", 0), 0);
}
