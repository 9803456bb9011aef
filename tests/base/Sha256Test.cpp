// SHA-256 against the published test vectors, fed whole and in uneven
// pieces, and base64 both ways against RFC 4648's examples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Base64.h"
#include "base/Sha256.h"

TEST(Sha256, PublishedVectorsWholeAndInPieces) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",   // 56 bytes: the length spills into a block
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        // The trace names the message by its length, since the million-byte message cannot be
        // printed usefully.
        SCOPED_TRACE(c.message.size());
        Sha256 whole;
        whole.Add(c.message.data(), c.message.size());
        EXPECT_EQ(whole.FinishHex(), c.digest);
        Sha256 pieces;
        // Piece sizes run 1, 4, 13, 40, 121, 102, 45 and so on, as step*3 % 131 + 1, so pieces cut
        // across 64-byte blocks at uneven points; min trims the last piece to the message end.
        for (std::size_t at = 0, step = 1; at < c.message.size(); at += step, step = step * 3 % 131 + 1)
            pieces.Add(c.message.data() + at, std::min(step, c.message.size() - at));
        EXPECT_EQ(pieces.FinishHex(), c.digest);
        // After Finish the object starts a new message.
        EXPECT_EQ(pieces.FinishHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    }
}

TEST(Base64, BothWaysAndRefusals) {
    const struct {
        std::string bytes;
        const char16_t* text;
    } cases[] = {{"", u""}, {"f", u"Zg=="}, {"fo", u"Zm8="}, {"foo", u"Zm9v"}, {"foob", u"Zm9vYg=="},
                 {"fooba", u"Zm9vYmE="}, {"foobar", u"Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), u"//4A"}};
    for (const auto& c : cases) {
        std::string encoded;
        AppendBase64(c.bytes.data(), c.bytes.size(), encoded);
        // The encoder writes chars into a std::string; widening each one lets it be compared with
        // the expected UTF-16 text.
        EXPECT_EQ(std::u16string(encoded.begin(), encoded.end()), c.text);
        std::vector<unsigned char> decoded;
        ASSERT_TRUE(DecodeBase64(c.text, decoded));
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes);
    }
    std::vector<unsigned char> out;
    EXPECT_TRUE(DecodeBase64(u" Zm9v\r\nYmFy ", out));   // white space anywhere
    EXPECT_EQ(std::string(out.begin(), out.end()), "foobar");
    // Rejected inputs: a length that is not a multiple of four, a character outside the alphabet,
    // data after padding, three pads, leading padding, and '-', which is not in the standard
    // alphabet.
    for (const char16_t* bad : {u"Zm9", u"Zm9v!", u"Zg==Zg==", u"Z===", u"=Zg=", u"Zm-v"}) {
        SCOPED_TRACE(std::string(bad, bad + std::char_traits<char16_t>::length(bad)));
        // Prefilling out with three bytes makes the check below show that a failed decode empties
        // it rather than leaving old content.
        out.assign(3, 1);
        EXPECT_FALSE(DecodeBase64(bad, out));
        EXPECT_TRUE(out.empty());
    }
}
