// ConfigStore against real settings files: one written by the store, one by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "platform/Text.h"
#include "settings/AppOptions.h"
#include "settings/ConfigStore.h"
#include "support/TestFiles.h"

using testsupport::ScratchFolder;
using testsupport::ToWide;
using testsupport::WriteFileBytes;

namespace {

// The program's settings as one record, exchanged key by key in the order of the settings file.
struct Settings {
    AppOptions options;
    // Raw byte blocks of 44 and 48 bytes, stored as hex text. They start uninitialised, so each
    // test fills them before use.
    unsigned char winPos[44];
    unsigned char columns[48];
    std::int32_t sort = 0;
};

// Runs the same key sequence in both directions: a store made with 1 writes these fields, and one
// made with 0 reads them back. The last number of each call is the default for a missing key, and
// 260 is a string capacity in characters.
void Exchange(ConfigStore& store, Settings& s) {
    AppOptions& o = s.options;
    store.ExchangeBool(u"ShowGridLines", o.showGridLines, 0);
    store.ExchangeInt(u"SaveFilterIndex", o.saveFilterIndex, 0);
    store.ExchangeBool(u"ShowInfoTip", o.showInfoTip, 1);
    store.ExchangeBool(u"ShowTimeInGMT", o.showTimeInGmt, 0);
    store.ExchangeString(u"CopyFilesFolder", o.copy.copyFilesFolder, u"", 260);
    store.ExchangeBool(u"NewNameIfExist", o.copy.newNameIfExist, 1);
    store.ExchangeBool(u"UseWebSiteDirStructure", o.copy.useWebSiteDirStructure, 0);
    store.ExchangeBool(u"UpdateModifiedTime", o.copy.updateModifiedTime, 0);
    store.ExchangeBool(u"RememberFilename", o.rememberFilename, 0);
    // Order matters here. On a load, rememberFilename has just been read from the file, so
    // CacheDBFilename is read only when the file turns that flag on. Otherwise the field keeps
    // what it held.
    if (o.rememberFilename) store.ExchangeString(u"CacheDBFilename", o.cacheDbFilename, u"", 260);
    store.ExchangeBinary(u"WinPos", s.winPos, 44);
    store.ExchangeBinary(u"Columns", s.columns, 48);
    store.ExchangeInt(u"Sort", s.sort, 0);
}

// Copies the characters and then a terminator, so field must have room for text.size() + 1
// characters.
void SetText(char16_t* field, const std::u16string& text) {
    text.copy(field, text.size());
    field[text.size()] = 0;
}

// The settings file as text, whatever encoding the platform wrote it in.
std::u16string FileText(const std::u16string& path) {
    std::string bytes = testsupport::ReadFileBytes(std::filesystem::path(path));
    // A leading FF FE marks little-endian UTF-16. Each later byte pair becomes one character, low
    // byte first, and an odd last byte is dropped. Any other file is taken as UTF-8.
    if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) {
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(char16_t((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8)));
        return text;
    }
    return platform::Utf8ToWide(bytes);
}

std::u16string Read(const std::u16string& file, const char16_t* key) {
    char16_t buffer[300];
    // Goes straight to the platform profile reader rather than through ConfigStore, and keeps the
    // character count it reports. An absent key reads as "<missing>".
    std::size_t n = platform::ProfileReadString(u"General", key, u"<missing>", buffer, 300, file.c_str());
    return std::u16string(buffer, n);
}

}  // namespace

TEST(ConfigStore, SettingsComeBackFromASavedFile) {
    ScratchFolder dir;
    const std::u16string file = ToWide(dir / "drovemark.cfg");
    Settings saved;
    saved.options.showGridLines = 1;
    saved.options.showInfoTip = 0;
    saved.options.showTimeInGmt = 1;
    saved.options.saveFilterIndex = 7;
    SetText(saved.options.copy.copyFilesFolder, u"C:\\Export \"quoted\" \u65E5\u672C");
    saved.options.copy.newNameIfExist = 0;
    saved.options.copy.useWebSiteDirStructure = 1;
    saved.options.copy.updateModifiedTime = 1;
    saved.options.rememberFilename = 1;
    SetText(saved.options.cacheDbFilename, u"D:\\evidence\\Cache.db");
    for (int i = 0; i < 44; ++i) saved.winPos[i] = (unsigned char)(i * 7);
    // Replaces the pattern's first byte (0 × 7 = 0) with 44. The file should then start WinPos
    // with 2C 07 0E 15, that is 44, 7, 14 and 21.
    saved.winPos[0] = 44;
    // 255 - i makes the first three bytes FF FE FD.
    for (int i = 0; i < 48; ++i) saved.columns[i] = (unsigned char)(255 - i);
    saved.sort = 4096 + 3;
    ConfigStore save(1, file.c_str(), u"General");
    Exchange(save, saved);

    Settings loaded;
    // Zeroed so that the comparisons below test loaded bytes, not whatever the uninitialised
    // arrays held.
    std::memset(loaded.winPos, 0, 44);
    std::memset(loaded.columns, 0, 48);
    ConfigStore load(0, file.c_str(), u"General");
    Exchange(load, loaded);
    EXPECT_EQ(std::memcmp(&loaded.options, &saved.options, sizeof(AppOptions)), 0);
    EXPECT_EQ(std::memcmp(loaded.winPos, saved.winPos, 44), 0);
    EXPECT_EQ(std::memcmp(loaded.columns, saved.columns, 48), 0);
    EXPECT_EQ(loaded.sort, 4099);

    // The file holds the keys in exchange order, byte blocks as text, the folder in extra quotes.
    const std::u16string text = FileText(file);
    // The search starts at 0 and each key must lie strictly after the one before. So the first key
    // must also follow something, the section header.
    std::size_t last = 0;
    for (const char16_t* key : {u"ShowGridLines=1", u"SaveFilterIndex=7", u"ShowInfoTip=0",
                                u"CopyFilesFolder=\"C:\\Export \"quoted\" \u65E5\u672C\"", u"RememberFilename=1",
                                u"CacheDBFilename=D:\\evidence\\Cache.db", u"WinPos=2C 07 0E 15", u"Columns=FF FE FD",
                                u"Sort=4099"}) {
        std::size_t at = text.find(key);
        ASSERT_NE(at, std::u16string::npos) << platform::WideToUtf8(key);
        EXPECT_GT(at, last) << platform::WideToUtf8(key);
        last = at;
    }
}

TEST(ConfigStore, LoadsAHandWrittenFile) {
    ScratchFolder dir;
    // Section and key names in another case, spaces around a value, and both quote styles check
    // how leniently the reader matches, trims and unquotes.
    WriteFileBytes(dir / "hand.cfg",
                   "[general]\r\n"
                   "showgridlines=7\r\n"
                   "ShowInfoTip=yes\r\n"
                   "SaveFilterIndex = 5 \r\n"
                   "CopyFilesFolder=\"C:\\Out Folder\"\r\n"
                   "RememberFilename=1\r\n"
                   "CacheDBFilename='D:\\cache.db'\r\n"
                   "WinPos=2C 00 00 00 02\r\n"
                   "Columns=00 00 00 00\r\n"
                   "Sort=\r\n");
    const std::u16string file = ToWide(dir / "hand.cfg");
    Settings s;
    s.options.showTimeInGmt = 5;   // missing keys must come back as their defaults
    s.options.copy.newNameIfExist = 5;
    // The 0xAA fill shows which bytes the short hex values leave untouched.
    std::memset(s.winPos, 0xAA, 44);
    std::memset(s.columns, 0xAA, 48);
    s.sort = 9;
    ConfigStore load(0, file.c_str(), u"General");
    Exchange(load, s);
    EXPECT_EQ(s.options.showGridLines, 7) << "a flag keeps its number";
    EXPECT_EQ(s.options.showInfoTip, 0) << "a flag that is no number reads 0";
    EXPECT_EQ(s.options.saveFilterIndex, 5);
    EXPECT_EQ(s.options.showTimeInGmt, 0);
    EXPECT_EQ(s.options.copy.newNameIfExist, 1);
    EXPECT_EQ(std::u16string(s.options.copy.copyFilesFolder), u"C:\\Out Folder");
    EXPECT_EQ(std::u16string(s.options.cacheDbFilename), u"D:\\cache.db");
    EXPECT_EQ(s.sort, 0) << "an empty value loads the default";
    // A short value fills its first bytes; the rest keep what they held.
    const unsigned char winPosStart[] = {0x2C, 0, 0, 0, 0x02, 0xAA};
    // WinPos gave five bytes, so bytes 0 to 4 are loaded while byte 5 and the last byte keep 0xAA.
    EXPECT_EQ(std::memcmp(s.winPos, winPosStart, sizeof winPosStart), 0);
    EXPECT_EQ(s.winPos[43], 0xAA);
    const unsigned char columnsStart[] = {0, 0, 0, 0, 0xAA};
    EXPECT_EQ(std::memcmp(s.columns, columnsStart, sizeof columnsStart), 0);
}

TEST(ConfigStore, BinaryValuesReportWhetherTheKeyHadAValue) {
    ScratchFolder dir;
    WriteFileBytes(dir / "b.cfg", "[General]\nZeros=00 00\nEmpty=\nJunk=zz\n");
    const std::u16string file = ToWide(dir / "b.cfg");
    ConfigStore load(0, file.c_str(), u"General");
    unsigned char bytes[4];
    // Junk returns true with a first byte of 0: its value is not empty, and a pair with no hex
    // digit decodes as 0. An empty or missing key returns false and writes nothing.
    struct Case { const char16_t* key; bool result; unsigned char first; } cases[] = {
        {u"Zeros", true, 0x00}, {u"Junk", true, 0x00}, {u"Empty", false, 0xAA}, {u"Missing", false, 0xAA},
    };
    for (const auto& c : cases) {
        std::memset(bytes, 0xAA, sizeof bytes);
        EXPECT_EQ(load.ExchangeBinary(c.key, bytes, 4), c.result) << platform::WideToUtf8(c.key);
        EXPECT_EQ(bytes[0], c.first);
        // Only the bytes the value supplies are written, so byte 3 of the 4-byte buffer stays 0xAA
        // in every case.
        EXPECT_EQ(bytes[3], 0xAA);
    }
    const std::u16string absent = ToWide(dir / "absent.cfg");
    // A store made for a file that does not exist has nothing to load, so the exchange reports
    // false.
    ConfigStore none(0, absent.c_str(), u"General");
    EXPECT_FALSE(none.ExchangeBinary(u"Zeros", bytes, 4));
}

TEST(ConfigStore, TextsComeBackExactly) {
    ScratchFolder dir;
    const std::u16string file = ToWide(dir / "t.cfg");
    // Each would lose characters to the reader's trimming and unquoting if written bare.
    const std::u16string texts[] = {u"a\"b", u"\"both\"", u"  leading and trailing  ", u"'single'", u"plain", u""};
    for (const auto& t : texts) {
        char16_t buffer[64];
        SetText(buffer, t);
        // Each round uses one temporary store to write and a fresh one to read, so the value
        // passes through the file. Loading over "stale" proves the buffer was refilled, and the
        // "default" fallback shows that even the empty text was found as a key.
        ConfigStore(1, file.c_str(), u"General").ExchangeString(u"Text", buffer, u"", 64);
        SetText(buffer, u"stale");
        ConfigStore(0, file.c_str(), u"General").ExchangeString(u"Text", buffer, u"default", 64);
        EXPECT_EQ(std::u16string(buffer), t);
    }
    char16_t small[5];
    ConfigStore load(0, file.c_str(), u"General");
    SetText(small, u"x");
    // The capacity of 5 counts the terminator, so the 11-character default is cut to its first
    // four characters, "the ".
    load.ExchangeString(u"Missing", small, u"the default", 5);
    EXPECT_EQ(std::u16string(small), u"the ");
    // A saving store takes its value from the buffer, so a literal cast to writable serves as the
    // source.
    ConfigStore(1, file.c_str(), u"General").ExchangeString(u"Long", const_cast<char16_t*>(u"0123456789"), u"", 64);
    // Ten stored characters loaded with a capacity of 5 leave "0123".
    ConfigStore(0, file.c_str(), u"General").ExchangeString(u"Long", small, u"", 5);
    EXPECT_EQ(std::u16string(small), u"0123");
}

TEST(ConfigStore, ALoadReadsTheFileOnceWhenTheStoreIsMade) {
    // Every key of a load comes from the file as it was when the store was
    // made: a file changed (or removed) after that is not read again.
    ScratchFolder dir;
    const std::u16string file = ToWide(dir / "once.cfg");
    WriteFileBytes(dir / "once.cfg", "[General]\r\nSort=3\r\nCopyFilesFolder=first\r\nWinPos=2C 00\r\n");
    ConfigStore load(0, file.c_str(), u"General");
    // The file is rewritten after the store is made but before any key is read. Every value below
    // must still come from the first contents.
    WriteFileBytes(dir / "once.cfg", "[General]\r\nSort=9\r\nCopyFilesFolder=second\r\nWinPos=FF FF\r\n");
    std::int32_t sort = 0;
    char16_t folder[260] = {};
    unsigned char winPos[2] = {};
    load.ExchangeInt(u"Sort", sort, 0);
    load.ExchangeString(u"CopyFilesFolder", folder, u"", 260);
    EXPECT_TRUE(load.ExchangeBinary(u"WinPos", winPos, 2));
    EXPECT_EQ(sort, 3);
    EXPECT_EQ(std::u16string(folder), u"first");
    EXPECT_EQ(winPos[0], 0x2C);
    std::filesystem::remove(dir / "once.cfg");
    // Even with the file removed, the same store still answers Sort with 3.
    load.ExchangeInt(u"Sort", sort, 0);
    EXPECT_EQ(sort, 3);

    ConfigStore later(0, file.c_str(), u"General");   // the file is gone now
    // A store made once the file is gone finds no key and falls back to the default 5.
    later.ExchangeInt(u"Sort", sort, 5);
    EXPECT_EQ(sort, 5);
}

TEST(ConfigStore, OtherSlotsKeepTheirWidthAndRemoveKeys) {
    ScratchFolder dir;
    const std::u16string file = ToWide(dir / "s.cfg");
    ConfigStore save(1, file.c_str(), u"General");
    std::uint16_t word = 65535;
    std::int16_t shortValue = -2;
    std::int32_t longValue = -2147483647 - 1;
    double real = 3.14159;
    save.ExchangeWord(u"Word", word, 0);
    save.ExchangeShort(u"Short", shortValue, 0);
    save.ExchangeLong(u"Long", longValue, 0);
    // The 2 is the number of decimals written, so 3.14159 is stored as "3.14" and reads back as
    // 3.14.
    save.ExchangeReal(u"Real", 2, real, 0);
    // Gone is written as an ordinary key so that RemoveKey has something to delete.
    save.ExchangeInt(u"Gone", longValue, 0);
    // Read queries the file while the saving store still exists, so each save-mode exchange has
    // already reached the file.
    EXPECT_EQ(Read(file, u"Word"), u"65535");
    EXPECT_EQ(Read(file, u"Short"), u"-2");
    EXPECT_EQ(Read(file, u"Long"), u"-2147483648");
    EXPECT_EQ(Read(file, u"Real"), u"3.14");
    EXPECT_TRUE(save.RemoveKey(u"Gone"));
    EXPECT_EQ(Read(file, u"Gone"), u"<missing>");

    ConfigStore load(0, file.c_str(), u"General");
    // Set to 1, a value different from both the stored values and the default 7, so only a real
    // load can produce the expected results.
    word = 1;
    shortValue = 1;
    longValue = 1;
    load.ExchangeWord(u"Word", word, 7);
    load.ExchangeShort(u"Short", shortValue, 7);
    load.ExchangeLong(u"Long", longValue, 7);
    load.ExchangeReal(u"Real", 2, real, -1);
    EXPECT_EQ(word, 65535);
    EXPECT_EQ(shortValue, -2);
    EXPECT_EQ(longValue, -2147483647 - 1);
    EXPECT_DOUBLE_EQ(real, 3.14);

    // 16-bit slots keep the low 16 bits of whatever number the file holds.
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"Word", u"-1", file.c_str()));
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"Short", u"65535", file.c_str()));
    ASSERT_TRUE(platform::ProfileWriteString(u"General", u"Real", u"abc", file.c_str()));
    ConfigStore again(0, file.c_str(), u"General");   // a store reads the file when it is made
    again.ExchangeWord(u"Word", word, 7);
    again.ExchangeShort(u"Short", shortValue, 7);
    again.ExchangeReal(u"Real", 2, real, -1);
    EXPECT_EQ(word, 65535);
    EXPECT_EQ(shortValue, -1);
    EXPECT_DOUBLE_EQ(real, -1);
    // Missing keys load their defaults in the 16-bit and real slots too.
    again.ExchangeWord(u"Missing", word, 7);
    again.ExchangeReal(u"Missing", 2, real, 2.5);
    EXPECT_EQ(word, 7);
    EXPECT_DOUBLE_EQ(real, 2.5);
}
