// A named pipe is no regular file: opening it is refused at once, without
// waiting for a writer; links are followed only when asked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/FileIdentity.h"
#include "platform/Files.h"
#include "support/TestFiles.h"

TEST(InputFile, RefusesANamedPipeWithoutWaiting) {
    testsupport::ScratchFolder dir;
    auto fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    platform::InputFile in;
    EXPECT_FALSE(in.Open(testsupport::ToWide(fifo)));
    EXPECT_FALSE(in.isOpen());
}

// Links are followed only when asked: a body file is opened without
// following one, and what stands at a path is told without opening it.
TEST(InputFile, WithoutFollowingLinksRefusesASymbolicLink) {
    testsupport::ScratchFolder dir;
    testsupport::WriteFileBytes(dir / "real", "real bytes");
    std::filesystem::create_symlink(dir / "real", dir / "link");
    platform::InputFile in;
    EXPECT_FALSE(in.Open(testsupport::ToWide(dir / "link"), false));
    EXPECT_EQ(in.errorCode(), ELOOP);
    ASSERT_TRUE(in.Open(testsupport::ToWide(dir / "link")));   // followed when allowed
    EXPECT_EQ(in.size(), 10u);
    ASSERT_TRUE(in.Open(testsupport::ToWide(dir / "real"), false));
    EXPECT_EQ(in.size(), 10u);
}

TEST(LookUpFile, TellsLinksAndPipesWithoutOpeningThem) {
    testsupport::ScratchFolder dir;
    testsupport::WriteFileBytes(dir / "real", "real bytes");
    std::filesystem::create_symlink(dir / "real", dir / "link");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    using platform::FileKind;
    EXPECT_EQ(platform::LookUpFile(testsupport::ToWide(dir / "link")).kind, FileKind::Regular);
    EXPECT_EQ(platform::LookUpFile(testsupport::ToWide(dir / "link"), false).kind, FileKind::Link);
    EXPECT_TRUE(platform::LookUpFile(testsupport::ToWide(dir / "link")).identity ==
                platform::LookUpFile(testsupport::ToWide(dir / "real")).identity);
    EXPECT_EQ(platform::LookUpFile(testsupport::ToWide(dir / "dangling")).kind, FileKind::Missing);
    EXPECT_EQ(platform::LookUpFile(testsupport::ToWide(dir / "dangling"), false).kind, FileKind::Link);
    EXPECT_EQ(platform::LookUpFile(testsupport::ToWide(dir / "pipe")).kind, FileKind::Other);
    EXPECT_EQ(platform::LookUpFile(testsupport::ToWide(dir / "pipe"), false).kind, FileKind::Other);

    // Creating at a link that leads nowhere makes the file it leads to.
    EXPECT_EQ(platform::CreationPath(testsupport::ToWide(dir / "dangling")), testsupport::ToWide(dir / "nowhere"));
    std::filesystem::create_symlink("dangling", dir / "relative");   // a chain, relative to its folder
    EXPECT_EQ(platform::CreationPath(testsupport::ToWide(dir / "relative")), testsupport::ToWide(dir / "nowhere"));
    for (const char* same : {"link", "real", "missing", "pipe"})
        EXPECT_EQ(platform::CreationPath(testsupport::ToWide(dir / same)), testsupport::ToWide(dir / same)) << same;
    std::filesystem::create_symlink("loop", dir / "loop");
    EXPECT_EQ(platform::CreationPath(testsupport::ToWide(dir / "loop")), testsupport::ToWide(dir / "loop"));
    EXPECT_EQ(platform::ResolvedPath(testsupport::ToWide(dir / "link")),
              testsupport::ToWide(std::filesystem::canonical(dir / "real")));
}
