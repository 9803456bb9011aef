// Growing the large blocks of a load: every growth keeps what the block
// held, across the small sizes, the first large one, growths within the
// room a large block was given and growths beyond it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/Memory.h"

namespace {

unsigned char Pattern(std::size_t offset) { return static_cast<unsigned char>((offset * 2654435761u) >> 13); }

TEST(GrowBlock, KeepsEveryByteThroughSmallAndLargeGrowths) {
    const std::size_t kMiB = std::size_t(1) << 20;
    const std::size_t sizes[] = {100,         512 * 1024, kMiB - 1,    kMiB,    kMiB + 4096, 2 * kMiB,
                                 2 * kMiB + 1, 7 * kMiB,  8 * kMiB + 1, 9 * kMiB, 33 * kMiB,  34 * kMiB};
    unsigned char* block = nullptr;
    std::size_t held = 0;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        auto* grown = static_cast<unsigned char*>(platform::GrowBlock(block, held, size));
        ASSERT_NE(grown, nullptr);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < held; ++i) wrong += grown[i] != Pattern(i);
        EXPECT_EQ(wrong, 0u) << "bytes lost of the " << held << " held";
        for (std::size_t i = held; i < size; ++i) grown[i] = Pattern(i);   // the whole new block is writable
        block = grown;
        held = size;
    }
    // A size no block can have is refused, and the block stays as it was.
    EXPECT_EQ(platform::GrowBlock(block, held, SIZE_MAX - 100), nullptr);
    EXPECT_EQ(block[held - 1], Pattern(held - 1));
    std::free(block);
}

}  // namespace
