// Paths of 260 characters or more reach the file they name, never the one a
// path cut to 259 characters would name (a decoy stands there in every case).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::WriteFileBytes;

namespace {

constexpr std::int64_t kStamp = 132000000000000000;   // 2019-04-16, in 100-nanosecond intervals since 1601

// SetLastWriteTime is checked against a twin file stamped the same way. Only the equality of these
// seconds matters, never their absolute value.
std::int64_t WriteTimeOf(const fs::path& file) {
    // The stamp's seconds, as the file system gives them (the clock's epoch differs between libraries).
    const auto since = fs::last_write_time(file).time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

}  // namespace

// Each case gets a fresh scratch folder. The long file holds "the evidence", and the decoy at its
// first 259 characters holds "the decoy". Afterwards the decoy's bytes and write time must be
// unchanged, so a function that cut the path to 259 characters fails here.
TEST(LongPath, EveryFileFunctionReachesTheWholePath) {
    struct Case {
        const char* what;
        // Acts on the long path; true when the function said it succeeded.
        std::function<bool(const testsupport::CutPath&)> act;
        // What must then hold of the long path (the decoy is checked for every case).
        std::function<void(const testsupport::CutPath&)> check;
    };
    const std::vector<Case> cases = {
        {"PathExists", [](const auto& p) { return platform::PathExists(ToWide(p.full)); }, [](const auto&) {}},
        {"FolderExists",
         [](const auto& p) { return platform::FolderExists(ToWide(p.full.parent_path())); }, [](const auto&) {}},
        {"ReadWholeFile",
         [](const auto& p) {
             std::vector<unsigned char> bytes;
             return platform::ReadWholeFile(ToWide(p.full), bytes) &&
                    std::string(bytes.begin(), bytes.end()) == "the evidence";
         },
         [](const auto&) {}},
        {"InputFile",
         [](const auto& p) {
             platform::InputFile in;
             char buffer[64];
             std::size_t got = 0;
             // A single 64-byte read covers the 12 bytes of evidence. Getting them back proves the
             // long file was opened, not the decoy.
             return in.Open(ToWide(p.full)) && in.Read(buffer, sizeof buffer, got) &&
                    std::string(buffer, got) == "the evidence";
         },
         [](const auto&) {}},
        {"OutputFile",
         [](const auto& p) {
             platform::OutputFile out;
             // Create replaces the evidence, and the check reads the long path back to find "a
             // report".
             return out.Create(ToWide(p.full)) && out.Write("a report", 8);
         },
         [](const auto& p) { EXPECT_EQ(ReadFileBytes(p.full), "a report"); }},
        {"SetLastWriteTime", [](const auto& p) { return platform::SetLastWriteTime(ToWide(p.full), kStamp); },
         [](const auto& p) {
             const fs::path twin = p.full.parent_path() / "twin";
             WriteFileBytes(twin, "");
             // The twin gets the same stamp, so the long file's write time must equal the twin's
             // to the second.
             ASSERT_TRUE(platform::SetLastWriteTime(ToWide(twin), kStamp));
             EXPECT_EQ(WriteTimeOf(p.full), WriteTimeOf(twin));
         }},
        {"RemoveFile", [](const auto& p) { return platform::RemoveFile(ToWide(p.full)); },
         [](const auto& p) { EXPECT_FALSE(fs::exists(p.full)); }},
        {"RenameOver",
         [](const auto& p) {
             // The ".saving" file sits beside the long file, and RenameOver must put its content
             // in place of the evidence.
             WriteFileBytes(p.full.string() + ".saving", "new settings");
             return platform::RenameOver(ToWide(p.full.string() + ".saving"), ToWide(p.full));
         },
         [](const auto& p) { EXPECT_EQ(ReadFileBytes(p.full), "new settings"); }},
        {"CreateFolder",
         [](const auto& p) {
             // The long file is removed first so CreateFolder meets a free path. The decoy stays a
             // regular file.
             fs::remove(p.full);
             return platform::CreateFolder(ToWide(p.full));
         },
         [](const auto& p) { EXPECT_TRUE(fs::is_directory(p.full)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const testsupport::CutPath path = testsupport::LongPathWithDecoy(dir.path());
        // These asserts check the helper's setup: the decoy's path is exactly 259 wide characters
        // and is a prefix of the long path.
        ASSERT_EQ(ToWide(path.decoy).size(), 259u);
        ASSERT_EQ(ToWide(path.full).substr(0, 259), ToWide(path.decoy));
        WriteFileBytes(path.full, "the evidence");
        WriteFileBytes(path.decoy, "the decoy");
        // The decoy's write time is taken before acting, so even a rewrite of the same bytes fails
        // the final check.
        const auto decoyTime = fs::last_write_time(path.decoy);

        EXPECT_TRUE(c.act(path));
        c.check(path);
        EXPECT_EQ(ReadFileBytes(path.decoy), "the decoy");
        EXPECT_EQ(fs::last_write_time(path.decoy), decoyTime);
    }
}

// Only the decoy exists here, so every function must report the long path as absent. A function
// that cut the path would find the decoy and wrongly succeed.
TEST(LongPath, NothingAtTheWholePathIsNotTheDecoyAtItsCut) {
    ScratchFolder dir;
    const testsupport::CutPath path = testsupport::LongPathWithDecoy(dir.path());
    WriteFileBytes(path.decoy, "the decoy");
    EXPECT_FALSE(platform::PathExists(ToWide(path.full)));
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(platform::ReadWholeFile(ToWide(path.full), bytes));
    platform::InputFile in;
    EXPECT_FALSE(in.Open(ToWide(path.full)));
    // The failed open must leave a not-found error, not some other failure.
    EXPECT_TRUE(platform::IsNotFoundError(in.errorCode()));
    EXPECT_FALSE(platform::SetLastWriteTime(ToWide(path.full), kStamp));
    EXPECT_EQ(ReadFileBytes(path.decoy), "the decoy");
}

// The size given counts the terminator, so seven characters fit in eight but eight do not. On
// failure the buffer is left empty rather than holding a cut prefix. With no room at all, even the
// empty string is refused.
TEST(CopyWhole, CopiesAPathWholeOrNothing) {
    char16_t buffer[8];
    EXPECT_TRUE(platform::CopyWhole(u"1234567", buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"1234567");
    EXPECT_FALSE(platform::CopyWhole(u"12345678", buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"");
    EXPECT_TRUE(platform::CopyWhole(u"", buffer, 1));
    EXPECT_FALSE(platform::CopyWhole(u"x", buffer, 0));
}
