#include <gtest/gtest.h>

#include <string>

#include "shell/CommandLine.h"
#include "shell/CommandLineExport.h"
#include "shell/MainWindow.h"

TEST(ExportFormatFromSwitch, MapsEverySaveSwitchInAnyCase) {
    struct Case { const char16_t* token; int format; } cases[] = {
        {u"/stext", 1}, {u"/STAB", 2}, {u"/sTabular", 3}, {u"/scomma", 4}, {u"/shtml", 5},
        {u"/sverhtml", 6}, {u"/sxml", 7}, {u"/sort", 0}, {u"stext", 0}, {u"/stext ", 0}, {u"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportFormatFromSwitch(c.token), c.format);
}

TEST(ChooseCacheFile, LoadfileArgumentIsCutTo259Characters) {
    CommandLine line;
    std::u16string longPath(300, u'p');
    line.Assign({u"/loadfile", longPath});
    MainWindow mainWindow(line);
    ChooseCacheFile(mainWindow);
    EXPECT_EQ(std::u16string(mainWindow.options.cacheDbFilename), longPath.substr(0, 259));
}

TEST(ChooseCacheFile, RememberedPathStaysWithoutLoadfile) {
    CommandLine line;
    line.Assign({u"/stext", u"out.txt"});
    MainWindow mainWindow(line);
    std::u16string remembered = u"remembered.db";
    remembered.copy(mainWindow.options.cacheDbFilename, remembered.size());
    ChooseCacheFile(mainWindow);
    EXPECT_EQ(std::u16string(mainWindow.options.cacheDbFilename), remembered);

    line.Assign({u"/loadfile", u"given.db"});   // "/loadfile" replaces the remembered path
    ChooseCacheFile(mainWindow);
    EXPECT_EQ(std::u16string(mainWindow.options.cacheDbFilename), u"given.db");
}

TEST(RunCommandLineExport, WithoutASaveSwitchFollowedByAFileNothingRuns) {
    const std::vector<std::vector<std::u16string>> lines = {
        {}, {u"/stext"}, {u"/nosort", u"/stext"}, {u"/loadfile", u"x.db"}, {u"a", u"b", u"c"}};
    for (const auto& tokens : lines) {
        CommandLine line;
        line.Assign(tokens);
        MainWindow mainWindow(line);
        int exitCode = 42;
        EXPECT_FALSE(RunCommandLineExport(mainWindow, exitCode));
        EXPECT_EQ(exitCode, 42);
        EXPECT_EQ(mainWindow.list.columnCount, 0);   // the list was not even initialised
    }
}
