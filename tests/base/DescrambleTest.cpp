#include <gtest/gtest.h>

#include "base/Descramble.h"
#include "base/StoredTexts.h"

namespace {
std::u16string Plain(const unsigned char* stored) {
    std::u16string out = u"left over";
    DescrambleText(stored, out);
    return out;
}
}  // namespace

TEST(DescrambleText, StoredTextsReadBackAsTheirWording) {
    EXPECT_EQ(Plain(StoredLinkCaption()), u"Drovemark - open the project's home page");
    EXPECT_EQ(Plain(StoredLinkTarget()), u"https://example.org/drovemark/");
    EXPECT_EQ(Plain(StoredAboutText()), u"Drovemark - reads a web browser's HTTP disk cache");
    EXPECT_EQ(Plain(StoredHomePage()), u"https://example.org/drovemark/");
    // What is stored is not the plain text.
    EXPECT_NE(StoredHomePage()[0], 'h');
}

TEST(DescrambleText, KeyFallsPerCharacterZeroCharactersAreSkippedAndZeroByteEnds) {
    // The same byte at different positions gives different characters.
    const unsigned char same[] = {0x41, 0x41, 0};
    std::u16string two = Plain(same);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0] ^ two[1], kScrambleKey2 ^ (kScrambleKey2 - 1));
    // A byte that turns into character 0 is a filler: skipped, not the end.
    const unsigned char filler = static_cast<unsigned char>(kScrambleKey1 ^ (kScrambleKey2 - 1));
    const unsigned char withFiller[] = {Scramble("a").bytes[0], filler, 0, 0x41};
    EXPECT_EQ(Plain(withFiller), u"a");  // the byte after the zero byte is not read
    EXPECT_EQ(Plain(nullptr), u"");
    const unsigned char empty[] = {0};
    EXPECT_EQ(Plain(empty), u"");
}

TEST(DescrambleText, ScrambleRoundTripsAllPrintableAscii) {
    constexpr auto stored = Scramble(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~");
    std::u16string expected;
    for (char16_t c = 0x20; c < 0x7F; ++c) expected.push_back(c);
    EXPECT_EQ(Plain(stored.bytes), expected);
}
