// Files read front to back: every byte comes back, whatever the sizes of the
// file and of the reads; what is not a regular file is not opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::ScratchFolder;
using testsupport::ToWide;

TEST(InputFile, ReadsEveryByteInReadsOfAnySize) {
    ScratchFolder dir;
    std::string pattern;
    for (int i = 0; i < 200003; ++i) pattern.push_back(char((i * 31 + i / 256) & 0xFF));
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 200003u}) {
        fs::path file = dir / ("f" + std::to_string(size));
        testsupport::WriteFileBytes(file, pattern.substr(0, size));
        for (std::size_t capacity : {1u, 4096u, 65536u}) {
            SCOPED_TRACE(std::to_string(size) + " bytes read " + std::to_string(capacity) + " at a time");
            platform::InputFile in;
            ASSERT_TRUE(in.Open(ToWide(file)));
            std::vector<char> buffer(capacity);
            std::string got;
            std::size_t n = 0;
            int reads = 0;
            while (in.Read(buffer.data(), buffer.size(), n) && n > 0 && ++reads < 300000) got.append(buffer.data(), n);
            EXPECT_EQ(n, 0u);   // ended at the end of the file, not on an error
            EXPECT_TRUE(got == pattern.substr(0, size)) << got.size() << " bytes";
        }
    }
}

TEST(InputFile, OpensOnlyAnExistingRegularFile) {
    ScratchFolder dir;
    fs::create_directory(dir / "folder");
    for (fs::path path : {dir / "missing", dir / "no folder" / "file", dir / "folder"}) {
        SCOPED_TRACE(path.string());
        platform::InputFile in;
        EXPECT_FALSE(in.Open(ToWide(path)));
        EXPECT_FALSE(in.isOpen());
        EXPECT_NE(in.errorCode(), 0);
        std::size_t n = 7;
        char byte;
        EXPECT_FALSE(in.Read(&byte, 1, n));
        EXPECT_EQ(n, 0u);
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));   // opening creates nothing
}
