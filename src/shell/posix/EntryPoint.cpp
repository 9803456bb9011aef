#include <clocale>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Text.h"
#include "shell/CommandLine.h"
#include "shell/Startup.h"
#include "shell/Usage.h"

// The shell has split the command line already: each argument is one token.
int main(int argc, char** argv) {
    // Dates and numbers follow the user's locale (LC_TIME, LC_NUMERIC).
    std::setlocale(LC_ALL, "");
    std::vector<std::u16string> tokens;
    for (int i = 1; i < argc; ++i) tokens.push_back(platform::Utf8ToWide(argv[i]));
    if (tokens.size() == 1 && (tokens[0] == u"--help" || tokens[0] == u"-h" || tokens[0] == u"/?")) {
        platform::WriteOutputText(UsageText());
        return 0;
    }
    CommandLine commandLine;
    commandLine.Assign(std::move(tokens));
    return RunProgram(commandLine);
}
