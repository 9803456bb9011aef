/*
 * Checks how the command line drives an export without a window. It covers which save switch names
 * which export format and how /loadfile sets the cache database path in the options. It also
 * checks that the export does nothing unless a save switch is followed by a file name.
 */
#include <gtest/gtest.h>

#include <string>

#include "Limits.h"
#include "shell/CommandLine.h"
#include "shell/CommandLineExport.h"
#include "shell/AppState.h"

TEST(ExportFormatFromSwitch, MapsEverySaveSwitchInAnyCase) {
    // A match needs the whole token, starting with the slash, in any ASCII case. /sort shares a
    // prefix with the save switches but maps to 0, as do a token with a trailing space, one
    // without the slash, and an empty one.
    struct Case { const char16_t* token; int format; } cases[] = {
        {u"/stext", 1}, {u"/STAB", 2}, {u"/sTabular", 3}, {u"/scomma", 4}, {u"/shtml", 5},
        {u"/sverhtml", 6}, {u"/sxml", 7}, {u"/sort", 0}, {u"stext", 0}, {u"/stext ", 0}, {u"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportFormatFromSwitch(c.token), c.format);
}

TEST(ChooseCacheFile, LoadfileArgumentIsTakenWholeOrRefusedNeverCut) {
    const struct {
        std::size_t length;
        bool taken;
    } cases[] = {{259, true}, {260, true}, {300, true}, {limits::kPathChars - 1, true}, {limits::kPathChars, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        CommandLine line;
        const std::u16string longPath(c.length, u'p');
        line.Assign({u"/loadfile", longPath});
        AppState app(line);
        std::u16string(u"remembered.db").copy(app.options.cacheDbFilename, 13);
        EXPECT_EQ(ChooseCacheFile(app), c.taken);
        // A refused path leaves no path at all: not a cut one, not the remembered one.
        EXPECT_EQ(std::u16string(app.options.cacheDbFilename), c.taken ? longPath : u"");
    }
}

TEST(ChooseCacheFile, RememberedPathStaysWithoutLoadfile) {
    CommandLine line;
    line.Assign({u"/stext", u"out.txt"});
    AppState app(line);
    std::u16string remembered = u"remembered.db";
    remembered.copy(app.options.cacheDbFilename, remembered.size());
    // With no /loadfile token the remembered path stays as it was.
    ChooseCacheFile(app);
    EXPECT_EQ(std::u16string(app.options.cacheDbFilename), remembered);

    // app was made from line before this reassignment, yet ChooseCacheFile sees the new tokens, so
    // it reads the command line at the time it is called.
    line.Assign({u"/loadfile", u"given.db"});   // "/loadfile" replaces the remembered path
    ChooseCacheFile(app);
    EXPECT_EQ(std::u16string(app.options.cacheDbFilename), u"given.db");
}

TEST(RunCommandLineExport, WithoutASaveSwitchFollowedByAFileNothingRuns) {
    const std::vector<std::vector<std::u16string>> lines = {
        {}, {u"/stext"}, {u"/nosort", u"/stext"}, {u"/loadfile", u"x.db"}, {u"a", u"b", u"c"}};
    for (const auto& tokens : lines) {
        CommandLine line;
        line.Assign(tokens);
        AppState app(line);
        // The sentinel 42 shows that exitCode is written only when an export actually runs.
        int exitCode = 42;
        EXPECT_FALSE(RunCommandLineExport(app, exitCode));
        EXPECT_EQ(exitCode, 42);
        EXPECT_EQ(app.list.columnCount, 0);   // the list was not even initialised
    }
}
