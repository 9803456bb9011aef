// The POSIX local application-data folder: ~/Library/Caches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Limits.h"
#include "cache/CacheDatabase.h"
#include "platform/Folders.h"
#include "support/TestFiles.h"

namespace {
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

TEST(LocalAppDataFolder, IsTheCachesFolderOfHome) {
    HomeGuard guard;
    char16_t out[limits::kPathChars];
    for (const char* home : {"/home/someone", "/home/someone/"}) {
        setenv("HOME", home, 1);
        ASSERT_TRUE(platform::LocalAppDataFolder(out));
        EXPECT_EQ(std::u16string(out), u"/home/someone/Library/Caches");
    }
}

TEST(LocalAppDataFolder, DefaultCachePathFindsTheBrowsersDatabase) {
    HomeGuard guard;
    testsupport::ScratchFolder home;
    setenv("HOME", home.path().c_str(), 1);
    char16_t out[limits::kPathChars];
    DefaultCachePath(out);
    EXPECT_EQ(std::u16string(out), u"");   // not there yet

    std::filesystem::create_directories(home / "Library/Caches/com.apple.Safari");
    testsupport::WriteFileBytes(home / "Library/Caches/com.apple.Safari/Cache.db", "x");
    DefaultCachePath(out);
    EXPECT_EQ(std::u16string(out), testsupport::ToWide(home / "Library/Caches/com.apple.Safari/Cache.db"));
}
