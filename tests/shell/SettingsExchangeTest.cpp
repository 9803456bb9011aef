/*
 * Tests loading and saving the settings file through ExchangeConfigurationFile, with 1 to save and
 * 0 to load. A save goes to a sibling file ending in ".saving", which then replaces the settings
 * file. So the result holds only the keys of the save, a failed save keeps the old file, and a
 * leftover ".saving" file is not carried over. Loads check that a path value longer than the limit
 * is dropped. They also check that a settings file at a long path is refused or read depending on
 * the platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Limits.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "settings/ConfigStore.h"
#include "shell/AppState.h"
#include "shell/CommandLine.h"
#include "shell/SettingsExchange.h"
#include "support/TestFiles.h"

using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::WriteFileBytes;

namespace {

// line is declared before app so that it is built before AppState receives it. Initialize prepares
// the list before any exchange touches its sort key.
struct SettingsRun {
    CommandLine line;
    AppState app{line};
    SettingsRun() { app.list.Initialize(); }
};

}  // namespace

TEST(SaveSettings, ReplacesTheFileWithExactlyTheKeysOfTheSave) {
    ScratchFolder folder;
    const auto file = folder / "drovemark.cfg";
    // StaleKey appears in no save, so its absence afterwards shows the file was replaced rather
    // than edited.
    WriteFileBytes(file, "[General]\r\nStaleKey=1\r\nShowGridLines=0\r\n");
    SettingsRun run;
    run.app.options.showGridLines = 1;
    // The sort key gets a value no default has, so the load can only have taken it from the file.
    run.app.list.sortKey = 4101;

    ASSERT_TRUE(ExchangeConfigurationFile(run.app, 1, ToWide(file)));
    // After a successful save the temporary file no longer exists.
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
    // LeftOver is a key the save never writes, so finding it would mean the old temporary file was
    // reused.
    WriteFileBytes(folder / "drovemark.cfg.saving", "[General]\r\nLeftOver=1\r\n");
    SettingsRun run;
    ASSERT_TRUE(ExchangeConfigurationFile(run.app, 1, ToWide(file)));
    EXPECT_EQ(ReadFileBytes(file).find("LeftOver"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "drovemark.cfg.saving"));
}

TEST(LoadSettings, APathSettingIsReadWholeOrDroppedNeverCut) {
    const std::u16string earlier(259, u'e');   // the longest an earlier version kept
    const std::u16string deep(300, u'd');
    const std::u16string tooLong(limits::kPathChars, u't');
    const struct {
        std::u16string value;
        std::u16string loaded;
    } cases[] = {{earlier, earlier}, {deep, deep}, {tooLong.substr(1), tooLong.substr(1)}, {tooLong, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.size());
        ScratchFolder folder;
        const auto file = folder / "drovemark.cfg";
        // Both builds read a UTF-16 settings file with its byte-order mark.
        WriteFileBytes(file, testsupport::Utf16File(u"[General]\r\nRememberFilename=1\r\nCopyFilesFolder=" + c.value +
                                                    u"\r\nCacheDBFilename=" + c.value + u"\r\n"));
        SettingsRun run;
        ASSERT_TRUE(ExchangeConfigurationFile(run.app, 0, ToWide(file)));
        EXPECT_TRUE(run.app.options.copy.copyFilesFolder == c.loaded);
        EXPECT_TRUE(run.app.options.cacheDbFilename == c.loaded);
    }
}

TEST(UnreachableProfileFiles, ASettingsFileAtALongPathIsReadOrRefusedNeverTakenForAbsent) {
    ScratchFolder folder;
    const testsupport::CutPath path = testsupport::LongPathWithDecoy(folder.path(), ".cfg");
    WriteFileBytes(path.full, "[General]\r\nShowGridLines=1\r\n");
    WriteFileBytes(path.decoy, "[General]\r\nShowGridLines=0\r\n");
    // Points the settings path at the long file. The override is cleared before any expectation
    // runs, so a failing check cannot carry it into later tests.
    SetConfigFilePathForTest(ToWide(path.full));
    SettingsRun run;
    bool settingsRefused = false;
    const std::u16string refusal = UnreachableProfileFiles(false, &settingsRefused);
    ExchangeConfiguration(run.app, 0);
    SetConfigFilePathForTest(u"");
    // A backslash separator picks the Windows expectations. Elsewhere the long path is read
    // normally, so the file's 1 loads.
    if (platform::PathSeparator() == u'\\') {
        // Windows' profile functions take no such path, in any form: the run is told.
        EXPECT_EQ(refusal, u"The settings file \"" + ToWide(path.full) +
                               u"\" cannot be used: the system's profile functions take no path of 260 characters "
                               u"or more.");
        EXPECT_TRUE(settingsRefused);
        EXPECT_EQ(run.app.options.showGridLines, 0);   // the default: neither file was read
    } else {
        EXPECT_EQ(refusal, u"");
        EXPECT_FALSE(settingsRefused);
        EXPECT_EQ(run.app.options.showGridLines, 1);
    }
}
