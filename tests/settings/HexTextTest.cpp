/*
 * Tests the hex text form of byte blocks. EncodeHex writes two upper-case digits per byte with
 * single spaces between the pairs, up to 8192 characters. DecodeHex reads such text back. It takes
 * the buffer capacity in count and leaves the number of bytes written there. Encoding zero bytes
 * fails, and so does decoding text with no digits at all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/HexText.h"

TEST(EncodeHex, WritesUpperCasePairsSeparatedBySpaces) {
    std::u16string text;
    const unsigned char bytes[] = {0x2C, 0x00, 0xAB, 0xFF};
    ASSERT_TRUE(EncodeHex(bytes, 2, text));
    EXPECT_EQ(text, u"2C 00");
    ASSERT_TRUE(EncodeHex(bytes, 4, text));
    EXPECT_EQ(text, u"2C 00 AB FF");
    text = u"stale";
    // Zero bytes return false and still clear the text, so the stale contents must not survive.
    EXPECT_FALSE(EncodeHex(bytes, 0, text));
    EXPECT_EQ(text, u"");
}

TEST(EncodeHex, StopsAtTheTextLimit) {
    std::vector<unsigned char> bytes(3000, 0x5A);
    std::u16string text;
    // 2731 bytes take 2731 × 2 digits plus 2730 spaces, exactly 8192 characters. 3000 bytes are
    // cut at that same length, and the cut still ends on a whole pair.
    ASSERT_TRUE(EncodeHex(bytes.data(), 2731, text));
    EXPECT_EQ(text.size(), 8192u);
    ASSERT_TRUE(EncodeHex(bytes.data(), 3000, text));
    EXPECT_EQ(text.size(), 8192u);
    EXPECT_EQ(text.substr(text.size() - 3), u" 5A");
    std::int32_t count = 3000;
    std::vector<unsigned char> back(3000, 0);
    // Decoding the cut text gives back 2731 bytes, so the limit only ever drops whole bytes, never
    // half a pair.
    ASSERT_TRUE(DecodeHex(text.c_str(), count, back.data()));
    EXPECT_EQ(count, 2731);
}

TEST(DecodeHex, ReadsPairsTheWayTheCLibraryDoes) {
    struct Case { std::u16string text; std::vector<unsigned char> bytes; } cases[] = {
        {u"2C 00", {0x2C, 0x00}},
        {u"2C00", {0x2C, 0x00}},
        {u"  2c  00 ", {0x2C, 0x00}},
        {u"2C0", {0x2C, 0x00}},        // a lone last digit is read alone
        {u"ab 7", {0xAB, 0x07}},
        {u"2G", {0x02}},               // an invalid pair gives its valid beginning
        {u"zz 01", {0x00, 0x01}},      // ... or 0
        {u"\u00FC1", {0x00}},          // no character outside ASCII is a digit
    };
    for (const auto& c : cases) {
        unsigned char out[8];
        // The 0xEE fill shows any byte written beyond the decoded count.
        std::memset(out, 0xEE, sizeof out);
        std::int32_t count = 8;
        ASSERT_TRUE(DecodeHex(c.text.c_str(), count, out));
        ASSERT_EQ(count, std::int32_t(c.bytes.size()));
        EXPECT_EQ(std::vector<unsigned char>(out, out + count), c.bytes);
        EXPECT_EQ(out[count], 0xEE) << "nothing written past the decoded bytes";
    }
}

TEST(DecodeHex, StopsAtCapacityAndFailsWithoutBytes) {
    unsigned char out[3] = {0xEE, 0xEE, 0xEE};
    std::int32_t count = 2;
    // A capacity of 2 stops decoding after two pairs even though the text holds three, and out[2]
    // keeps its fill.
    ASSERT_TRUE(DecodeHex(u"01 02 03", count, out));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[2], 0xEE);
    for (const char16_t* empty : {u"", u"    "}) {
        count = 3;
        // Empty or all-space text fails, and count keeps the capacity that was passed in.
        EXPECT_FALSE(DecodeHex(empty, count, out));
        EXPECT_EQ(count, 3);
    }
}
