// Base64 both ways against RFC 4648's examples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Base64.h"

TEST(Base64, BothWaysAndRefusals) {
    const struct {
        std::string bytes;
        const char16_t* text;
    } cases[] = {{"", u""}, {"f", u"Zg=="}, {"fo", u"Zm8="}, {"foo", u"Zm9v"}, {"foob", u"Zm9vYg=="},
                 {"fooba", u"Zm9vYmE="}, {"foobar", u"Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), u"//4A"}};
    // Each case must encode to exactly its text and decode back to exactly its bytes, the empty
    // input included.
    for (const auto& c : cases) {
        std::string encoded;
        AppendBase64(c.bytes.data(), c.bytes.size(), encoded);
        // The encoded text is narrow; Base64 output is ASCII, so widening it character by
        // character lets it be compared with the UTF-16 expectation.
        EXPECT_EQ(std::u16string(encoded.begin(), encoded.end()), c.text);
        std::vector<unsigned char> decoded;
        // ASSERT ends the test when a decode is refused, instead of going on to compare a stale
        // vector.
        ASSERT_TRUE(DecodeBase64(c.text, decoded));
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes);
    }
    std::vector<unsigned char> out;
    EXPECT_TRUE(DecodeBase64(u" Zm9v\r\nYmFy ", out));   // white space anywhere
    EXPECT_EQ(std::string(out.begin(), out.end()), "foobar");
    // Refused inputs: a length that is not a multiple of four, a character outside the alphabet,
    // data after padding, too much padding, padding first, and the URL-safe dash.
    for (const char16_t* bad : {u"Zm9", u"Zm9v!", u"Zg==Zg==", u"Z===", u"=Zg=", u"Zm-v"}) {
        SCOPED_TRACE(std::string(bad, bad + std::char_traits<char16_t>::length(bad)));
        // The vector is prefilled so that an empty result proves a refused decode clears its
        // output.
        out.assign(3, 1);
        EXPECT_FALSE(DecodeBase64(bad, out));
        EXPECT_TRUE(out.empty());
    }
}
