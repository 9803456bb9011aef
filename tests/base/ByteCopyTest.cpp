#include <gtest/gtest.h>

#include <string>

#include "base/ByteCopy.h"

// Every size up to past the longest inline case, at every start within a
// word: exactly the bytes asked for arrive, and none beside them changes.
TEST(CopyBytes, CopiesExactlyTheBytesAskedFor) {
    std::string source(320, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = char('A' + i % 53);
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t count = 0; count <= 300; ++count) {
            std::string target(320, '.');
            CopyBytes(&target[offset], source.data() + offset, count);
            std::string expected(320, '.');
            expected.replace(offset, count, source, offset, count);
            ASSERT_EQ(target, expected) << "offset " << offset << ", count " << count;
        }
    }
}

// Equal runs of every length compare equal; a difference in any one byte,
// in a whole word or in the tail, is seen.
TEST(SameBytes, SeesADifferenceInAnyByte) {
    for (std::size_t count = 0; count <= 40; ++count) {
        std::string a(count, 'x'), b(count, 'x');
        EXPECT_TRUE(SameBytes(a.data(), b.data(), count)) << count;
        for (std::size_t at = 0; at < count; ++at) {
            b[at] = 'y';
            EXPECT_FALSE(SameBytes(a.data(), b.data(), count)) << count << " at " << at;
            b[at] = 'x';
        }
    }
}
