// Feeds arbitrary bytes to the profile snapshot as a settings or language
// file. Besides the sanitizers' checks, it must answer every key of the file
// as the line-by-line reader (IniText, which the POSIX profile functions
// used before) answers it: for each key line the fuzzer finds, in the line's
// own section and in another one, with the names in another letter case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniText.h"
#include "platform/ProfileSnapshot.h"
#include "platform/Text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

std::u16string Upper(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    return upper;
}

void Agree(const platform::IniText& ini, const platform::ProfileSnapshot& snapshot, std::u16string_view section,
           std::u16string_view key) {
    std::u16string expected, found;
    const bool inFile = ini.Find(section, key, expected);
    Require(snapshot.Find(section, key, found) == inFile);
    if (inFile) Require(found == expected);
    // A terminated text's lookup, as the program makes it, cut to its buffer.
    if (section.find(u'\0') != std::u16string_view::npos || key.find(u'\0') != std::u16string_view::npos) return;
    const std::u16string sectionText(section), keyText(key);
    char16_t buffer[16];
    const std::size_t n = snapshot.ReadString(sectionText.c_str(), keyText.c_str(), u"-", buffer, 16);
    Require(n < 16 && buffer[n] == 0);
    Require(std::u16string_view(buffer, n) == std::u16string_view(inFile ? expected : u"-").substr(0, 15));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::IniText ini;
    ini.Parse(data, size);
    platform::ProfileSnapshot snapshot;
    snapshot.Take(u"fuzzed.ini", data, size);
    std::u16string_view section = u"";
    int checked = 0;
    for (const std::u16string& line : ini.lines()) {
        if (++checked > 200) break;   // enough lines to look at per input
        std::u16string_view name, key, raw;
        if (platform::ProfileSectionLine(line, name)) {
            section = name;
            continue;
        }
        if (!platform::ProfileKeyLine(line, key, raw)) continue;
        Agree(ini, snapshot, section, key);
        Agree(ini, snapshot, Upper(section), Upper(key));
        Agree(ini, snapshot, u"general", key);
    }
    Agree(ini, snapshot, u"general", u"rtl");
    Agree(ini, snapshot, u"strings", u"8");
    return 0;
}
