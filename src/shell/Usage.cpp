/*
 * Builds the usage text and the one-line explanation of a command line that asks for nothing.
 * NothingToDoText walks the tokens with SwitchLength, which counts each switch together with the
 * argument it takes, so an argument is never mistaken for an unknown token. The export switches
 * are recognised through ExportFormatFromSwitch and every other switch through kOtherSwitches.
 * Unknown tokens come first in the reply, then a save switch left without its file, then the
 * general hint.
 */
#include "shell/Usage.h"

#include "platform/Text.h"
#include "shell/CommandLine.h"
#include "shell/CommandLineExport.h"

namespace {

// The switches and whether an argument follows each.
struct KnownSwitch {
    // The switch as typed on the command line; it is matched ignoring ASCII case.
    const char16_t* name;
    // When true, the token after the switch is its argument and is skipped with it.
    bool takesArgument;
};
// Every switch the program knows apart from the save switches, which ExportFormatFromSwitch
// recognises instead.
constexpr KnownSwitch kOtherSwitches[] = {
    {u"/sort", true},         {u"/nosort", false},       {u"/loadfile", true},
    {u"/nosaveload", false},  {u"/savelangfile", false}, {u"/deleteregkey", false},
    {u"/copycachefiles", true}, {u"/hashlog", true},
    {u"/neutraliseformulas", false}, {u"/recover", false},
};

// 1 + the arguments the token takes when it is a switch; 0 when it is none.
int SwitchLength(const char16_t* token) {
    // Every save switch takes an output file, so it spans two tokens.
    if (ExportFormatFromSwitch(token) != 0) return 2;
    // Compared ignoring ASCII case, so "/NoSort" counts as "/nosort".
    for (const KnownSwitch& s : kOtherSwitches)
        if (platform::EqualsIgnoreAsciiCase(token, s.name)) return s.takesArgument ? 2 : 1;
    return 0;
}

}  // namespace

// A switch that takes an argument always consumes the next token, whatever it is: in "/sort /stab"
// the "/stab" is read as the sort column. For "/nosort /stab", "/nosort" moves i to 1, then
// "/stab" is the last token and is recorded, so the reply is "/stab needs an output file after
// it".
std::u16string NothingToDoText(const CommandLine& line) {
    // Each unknown token in quotes, separated by spaces: "a" "b".
    std::u16string unknown;
    // Only a save switch that is the last token is recorded here; a later such switch replaces an
    // earlier one.
    std::u16string lastSaveSwitch;
    // i moves forward by each token's length, so the arguments of switches are skipped rather than
    // inspected.
    for (std::int32_t i = 0; i < line.Count();) {
        const int length = SwitchLength(line.Arg(i));
        if (length == 0) {
            // Adds no leading space before the first token. For "/stab out.txt foo" the reply is:
            // not understood: "foo".
            unknown += unknown.empty() ? u"\"" : u" \"";
            unknown += line.Arg(i);
            unknown += u'"';
            ++i;
            continue;
        }
        // A save switch with no token after it has no output file. Since i += 2 then passes Count,
        // the loop ends.
        if (ExportFormatFromSwitch(line.Arg(i)) != 0 && i + 1 >= line.Count()) lastSaveSwitch = line.Arg(i);
        i += length;
    }
    // Unknown tokens take priority over a missing output file, which takes priority over the
    // general hint.
    if (!unknown.empty()) return u"not understood: " + unknown;
    if (!lastSaveSwitch.empty()) return lastSaveSwitch + u" needs an output file after it";
    return u"nothing to do: give a save switch and an output file, /copycachefiles and a folder, or /hashlog and a "
           u"file";
}

// The view refers to a string literal, so it stays valid for the whole run of the program.
std::u16string_view UsageText() {
    return u"drovemark - reads a web browser's HTTP disk cache (Cache.db) and exports its entries\n"
           u"\n"
           u"Usage: drovemark <save switch> <output file> [options]\n"
           u"       drovemark /copycachefiles <folder> [<save switch> <output file>] [options]\n"
           u"       drovemark /hashlog <record file> [<save switch> <output file>] [options]\n"
           u"\n"
           u"Save switches (the output file \"\" writes to standard output):\n"
           u"  /stext      text blocks                 /stab       tab-delimited text\n"
           u"  /stabular   tabular text                /scomma     comma-delimited text\n"
           u"  /shtml      HTML, one row per entry     /sverhtml   HTML, one table per entry\n"
           u"  /sxml       XML\n"
           u"  /sjsonl     JSON Lines: one object per entry with every field (request, status,\n"
           u"              headers, cache time, body location, size and SHA-256), UTF-8\n"
           u"  /shar       HTTP Archive 1.2 (HAR) with requests, responses and bodies, UTF-8\n"
           u"\n"
           u"Options:\n"
           u"  /loadfile <Cache.db>   the cache database to read (default: the remembered one, then\n"
           u"                         the first that exists of ~/Library/Containers/com.apple.Safari/\n"
           u"                         Data/Library/Caches/com.apple.Safari/Cache.db and\n"
           u"                         ~/Library/Caches/com.apple.Safari/Cache.db). Its \"-wal\" file is\n"
           u"                         read too; nothing beside the database is written or created.\n"
           u"  /sort <column>         sort by a column: its position among the visible columns (0 is\n"
           u"                         the first) or its title, \"~\" first for descending; repeatable\n"
           u"  /nosort                keep the database's own order\n"
           u"  /neutraliseformulas    in comma- and tab-delimited reports, write a cell beginning\n"
           u"                         with = + - @ (or a tab or carriage return) with a ' in front,\n"
           u"                         so that a spreadsheet shows it as text instead of running it\n"
           u"                         (also the setting NeutraliseFormulas=1)\n"
           u"  /recover               also read the rows deleted since an earlier commit of the\n"
           u"                         \"-wal\" file, the records left on the database's free pages\n"
           u"                         and the files in fsCachedData that no row names; each row's\n"
           u"                         source (main, log, log-history, free-pages, body-file) is in\n"
           u"                         the Source column and the JSON key \"source\" (also the setting\n"
           u"                         RecoverDeletedRows=1)\n"
           u"  /copycachefiles <folder>\n"
           u"                         copy the cached bodies of all entries into the folder (made\n"
           u"                         when missing), by the saved copy options: flat under their\n"
           u"                         file names, an existing file kept and the new one named\n"
           u"                         name~1.ext; or in the web site's folders; file times from\n"
           u"                         the server when asked. Nothing is written outside the folder.\n"
           u"                         A manifest.csv in the folder lists each body: entry, URL,\n"
           u"                         source, file, size and SHA-256, or why it was not copied.\n"
           u"  /hashlog <file>        write a record of the evidence (UTF-8 text): the size,\n"
           u"                         modification time and SHA-256 of the database, its -wal and\n"
           u"                         -shm files and every file in fsCachedData, before and after\n"
           u"                         the read, whether anything changed, and the rows read by\n"
           u"                         source. Alone it reads the database and writes no report.\n"
           u"  /savelangfile          write a language file template for translators and stop\n"
           u"\n"
           u"Settings (column layout, sort, options) are read from\n"
           u"$XDG_CONFIG_HOME/drovemark/drovemark.cfg (default ~/.config/drovemark/).\n"
           u"\n"
           u"Example: drovemark /stab report.txt /loadfile Cache.db /sort \"~Content Length\"\n"
           u"The cache database is only ever read, never changed.\n";
}
