// Where the POSIX build keeps its files, and that the folder appears with the first write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "i18n/LanguageFile.h"
#include "platform/Profile.h"
#include "settings/ConfigStore.h"
#include "support/TestFiles.h"

namespace {

// Sets or unsets an environment variable for one test and puts it back.
class ScopedEnv {
public:
    // Saves the old value before changing it, with a null value meaning unset, so the destructor
    // can restore either state.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the guard; the tests pass
    // literals.
    const char* name_;
    // Empty when the variable was unset beforehand, which the destructor turns back into unsetenv.
    std::optional<std::string> old_;
};

}  // namespace

// An absolute XDG_CONFIG_HOME is used as the base folder. When it is unset, empty or relative, the
// files go under $HOME/.config, with HOME pointed at the scratch folder so the expected path is
// known.
TEST(PosixConfigPaths, FollowTheXdgConfigHome) {
    testsupport::ScratchFolder dir;
    const std::string base = dir.path().string();
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", (base + "/xdg").c_str());
        EXPECT_EQ(ConfigFilePath(), testsupport::ToWide(base + "/xdg/drovemark/drovemark.cfg"));
        EXPECT_EQ(LanguageFilePath(), testsupport::ToWide(base + "/xdg/drovemark/drovemark_lng.ini"));
    }
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        ScopedEnv home("HOME", base.c_str());
        EXPECT_EQ(ConfigFilePath(), testsupport::ToWide(base + "/.config/drovemark/drovemark.cfg"))
            << (ignored ? ignored : "(unset)");
    }
}

// Reading a key and deleting one must not create the folder. The first real write creates both
// folder levels and a file holding only the written section, with LF line ends.
TEST(PosixConfigPaths, TheFirstWriteCreatesTheFolder) {
    testsupport::ScratchFolder dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "fresh").c_str());
    const std::u16string file = ConfigFilePath();
    ASSERT_FALSE(std::filesystem::exists(dir.path() / "fresh"));

    // Reading and deleting leave nothing behind.
    EXPECT_EQ(platform::ProfileReadInt(u"General", u"Sort", 3, file.c_str()), 3);
    EXPECT_TRUE(platform::ProfileWriteString(u"General", u"Sort", nullptr, file.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "fresh"));

    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"Sort", u"4097", file.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "fresh" / "drovemark"));
    EXPECT_EQ(testsupport::ReadFileBytes(dir.path() / "fresh" / "drovemark" / "drovemark.cfg"),
              "[General]\nSort=4097\n");
}

// A directory standing at the file's path makes the write fail, and the directory is left in
// place.
TEST(PosixProfile, AnUnreadableFileIsNeverReplaced) {
    testsupport::ScratchFolder dir;
    std::filesystem::create_directory(dir / "folder.ini");   // exists, but is no readable file
    const std::u16string file = testsupport::ToWide(dir / "folder.ini");
    EXPECT_FALSE(platform::ProfileWriteString(u"General", u"Key", u"value", file.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}
