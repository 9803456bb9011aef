#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/AppState.h"
#include "shell/CommandLine.h"
#include "shell/SettingsExchange.h"
#include "support/TestFiles.h"

using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::WriteFileBytes;

namespace {

struct SettingsRun {
    CommandLine line;
    AppState app{line};
    SettingsRun() { app.list.Initialize(nullptr, 0); }
};

}  // namespace

TEST(SaveSettings, ReplacesTheFileWithExactlyTheKeysOfTheSave) {
    ScratchFolder folder;
    const auto file = folder / "drovemark.cfg";
    WriteFileBytes(file, "[General]\r\nStaleKey=1\r\nShowGridLines=0\r\n");
    SettingsRun run;
    run.app.options.showGridLines = 1;
    run.app.list.sortKey = 4101;

    ASSERT_TRUE(ExchangeConfigurationFile(run.app, 1, ToWide(file)));
    EXPECT_FALSE(std::filesystem::exists(folder / "drovemark.cfg.saving"));

    SettingsRun loaded;
    ASSERT_TRUE(ExchangeConfigurationFile(loaded.app, 0, ToWide(file)));
    EXPECT_EQ(loaded.app.options.showGridLines, 1);
    EXPECT_EQ(loaded.app.list.sortKey, 4101);
    const std::string text = ReadFileBytes(file);
    EXPECT_EQ(text.find("StaleKey"), std::string::npos);
}

TEST(SaveSettings, AFailedSaveLeavesThePreviousFileIntact) {
    ScratchFolder folder;
    const auto file = folder / "drovemark.cfg";
    const std::string previous = "[General]\r\nShowGridLines=1\r\nSort=7\r\n";
    WriteFileBytes(file, previous);
    // The save's own file cannot be written: something that is no file stands in its place.
    std::filesystem::create_directory(folder / "drovemark.cfg.saving");
    std::filesystem::create_directory(folder / "drovemark.cfg.saving" / "inside");

    SettingsRun run;
    EXPECT_FALSE(ExchangeConfigurationFile(run.app, 1, ToWide(file)));
    EXPECT_EQ(ReadFileBytes(file), previous);
}

TEST(SaveSettings, AStaleSaveFileFromAnEarlierRunIsNotCarriedOver) {
    ScratchFolder folder;
    const auto file = folder / "drovemark.cfg";
    WriteFileBytes(folder / "drovemark.cfg.saving", "[General]\r\nLeftOver=1\r\n");
    SettingsRun run;
    ASSERT_TRUE(ExchangeConfigurationFile(run.app, 1, ToWide(file)));
    EXPECT_EQ(ReadFileBytes(file).find("LeftOver"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "drovemark.cfg.saving"));
}
