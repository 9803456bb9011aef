#include "shell/CommandLineExport.h"

#include <string>

#include "Limits.h"
#include "cache/CacheDatabase.h"
#include "platform/Console.h"
#include "platform/Text.h"
#include "platform/WaitCursor.h"
#include "report/ReportFormat.h"
#include "report/ReportWriter.h"
#include "settings/SettingsExchange.h"
#include "shell/CommandLine.h"
#include "shell/MainWindow.h"

namespace {

struct SaveSwitch {
    const char16_t* name;
    ReportFormat format;
};
constexpr SaveSwitch kSaveSwitches[] = {
    {u"/stext", ReportFormat::TextFile},       {u"/stab", ReportFormat::TabDelimited},
    {u"/stabular", ReportFormat::Tabular},     {u"/scomma", ReportFormat::CommaDelimited},
    {u"/shtml", ReportFormat::HtmlHorizontal}, {u"/sverhtml", ReportFormat::HtmlVertical},
    {u"/sxml", ReportFormat::Xml},
};

}  // namespace

std::int32_t ExportFormatFromSwitch(const char16_t* token) {
    for (const auto& s : kSaveSwitches)
        if (platform::EqualsIgnoreAsciiCase(token, s.name)) return std::int32_t(s.format);
    return 0;
}

void ChooseCacheFile(MainWindow& mainWindow) {
    const CommandLine& line = mainWindow.commandLine;
    std::int32_t index = line.Find(u"/loadfile");
    if (index >= 0) platform::CopyCut(line.Arg(index + 1), mainWindow.options.cacheDbFilename, limits::kPathChars);
    if (mainWindow.options.cacheDbFilename[0] == 0) DefaultCachePath(mainWindow.options.cacheDbFilename);
}

bool RunCommandLineExport(MainWindow& mainWindow, int& exitCode) {
    const CommandLine& line = mainWindow.commandLine;
    std::int32_t format = 0;
    std::int32_t fileIndex = -1;
    for (std::int32_t i = 0; i + 1 < line.Count(); ++i) {
        std::int32_t code = ExportFormatFromSwitch(line.Arg(i));
        if (code != 0) {
            format = code;
            fileIndex = i + 1;
        }
    }
    if (format == 0) return false;

    CacheItemList& list = mainWindow.list;
    list.Initialize(nullptr, 0);
    ExchangeConfiguration(mainWindow, 0);   // read even with "/nosaveload"; never written here
    ChooseCacheFile(mainWindow);

    for (std::int32_t i = 0; i < line.Count(); ++i) {
        if (!platform::EqualsIgnoreAsciiCase(line.Arg(i), u"/sort")) continue;
        const char16_t* value = line.Arg(i + 1);
        bool descending = value[0] == u'~';
        list.AddSortKey(descending ? value + 1 : value, descending);
    }

    void* cursor = platform::ShowWaitCursor();
    list.itemCount = 0;
    list.LoadItems();
    if (line.Find(u"/nosort") < 0) list.SortItemsByKeys();
    platform::RestoreCursor(cursor);

    bool written = WriteBatchReport(list, line.Arg(fileIndex), ReportFormat(format));

    exitCode = 0;
    if (!list.scanProblem.empty()) {
        std::u16string message = u"Cannot read the cache database \"";
        message += mainWindow.options.cacheDbFilename;
        message += u"\": ";
        message += list.scanProblem;
        platform::WriteErrorLine(message);
        exitCode = 1;
    }
    if (!written) exitCode = 1;
    mainWindow.ReleaseList();
    return true;
}
