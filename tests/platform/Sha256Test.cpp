// SHA-256 as the system computes it, against the published test vectors,
// fed whole and in uneven pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Sha256.h"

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
        SCOPED_TRACE(c.message.size());
        Sha256 whole;
        whole.Add(c.message.data(), c.message.size());
        EXPECT_EQ(whole.FinishHex(), c.digest);
        Sha256 pieces;
        for (std::size_t at = 0, step = 1; at < c.message.size(); at += step, step = step * 3 % 131 + 1)
            pieces.Add(c.message.data() + at, std::min(step, c.message.size() - at));
        EXPECT_EQ(pieces.FinishHex(), c.digest);
        // After Finish the object starts a new message.
        EXPECT_EQ(pieces.FinishHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    }
}
