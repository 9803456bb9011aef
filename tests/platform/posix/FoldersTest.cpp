// The POSIX local application-data folder, ~/Library, and the two places
// below it where the browser keeps its cache database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Limits.h"
#include "cache/CacheDatabase.h"
#include "platform/Folders.h"
#include "support/TestFiles.h"

namespace {
// Saves HOME on construction and restores it, or unsets it if it was unset, on destruction, so
// each test can set HOME freely.
struct HomeGuard {
    HomeGuard() {
        const char* home = std::getenv("HOME");
        had = home != nullptr;
        if (home) saved = home;
    }
    ~HomeGuard() {
        if (had) setenv("HOME", saved.c_str(), 1);
        else unsetenv("HOME");
    }
    bool had;
    std::string saved;
};
}  // namespace

TEST(LocalAppDataFolder, IsTheLibraryFolderOfHome) {
    HomeGuard guard;
    char16_t out[limits::kPathChars];
    // A trailing slash on HOME must not produce a doubled slash in the result.
    for (const char* home : {"/home/someone", "/home/someone/"}) {
        setenv("HOME", home, 1);
        ASSERT_TRUE(platform::LocalAppDataFolder(out));
        EXPECT_EQ(std::u16string(out), u"/home/someone/Library");
    }
}

// Creates each combination of the two database locations under a fresh HOME. The container path
// wins when both exist, the older path is used when it is alone, and with neither present the
// output is an empty string.
TEST(LocalAppDataFolder, DefaultCachePathFindsTheBrowsersDatabase) {
    const std::string container = "Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari/Cache.db";
    const std::string older = "Library/Caches/com.apple.Safari/Cache.db";
    struct Case {
        std::vector<std::string> present;
        std::string expected;   // below home; empty: none
    } cases[] = {
        {{}, ""},
        {{older}, older},
        {{container}, container},
        {{older, container}, container},
    };
    HomeGuard guard;
    for (const Case& c : cases) {
        // A new scratch folder for each case keeps files of an earlier case from being found.
        testsupport::ScratchFolder home;
        setenv("HOME", home.path().c_str(), 1);
        for (const std::string& file : c.present) {
            std::filesystem::create_directories((home / file).parent_path());
            testsupport::WriteFileBytes(home / file, "x");
        }
        char16_t out[limits::kPathChars];
        DefaultCachePath(out);
        EXPECT_EQ(std::u16string(out), c.expected.empty() ? u"" : testsupport::ToWide(home / c.expected))
            << c.present.size() << " present";
    }
}
