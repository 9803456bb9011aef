/*
 * Checks the growable containers: GrowCapacity's sizing rule, WideBuffer's zero-terminated UTF-16
 * text, IntList appends and StringPool's indexed strings. Each test builds its object on the
 * stack, drives it through growth, then release or clear, and checks the counts and capacities
 * left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Containers.h"
#include "base/StringPool.h"

TEST(GrowCapacity, StartsWithTheStepThenDoubles) {
    // Each expected capacity is above the index it must hold; a zero step, and an index of 2^31
    // with step 8, are expected to give -1 instead of a size.
    struct Case { int capacity, step; long long index; int expected; } cases[] = {
        {0, 64, 0, 64},      // first growth is exactly the step
        {64, 64, 64, 128},   // the 65th record of a 64-step list
        {128, 64, 128, 256},
        {0, 256, 1000, 1024},  // 256 -> 512 -> 1024
        {0, 0, 1, -1},
        {0, 8, (1LL << 31), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GrowCapacity(c.capacity, c.step, c.index), c.expected) << c.capacity << "/" << c.step << "/" << c.index;
}

TEST(WideBuffer, SetAppendAndTermination) {
    WideBuffer b;
    EXPECT_STREQ(reinterpret_cast<const char*>(b.c_str()), "");  // no storage reads as empty
    EXPECT_EQ(b.length(), 0);
    // Setting null is expected to leave no storage at all, not an allocated empty text.
    b.set(nullptr);
    EXPECT_EQ(b.text, nullptr);
    b.set(u"abc");
    // The count limits the append to the first two characters, so only "de" follows "abc".
    b.append(u"defg", 2);
    EXPECT_EQ(std::u16string(b.c_str()), u"abcde");
    EXPECT_EQ(b.length(), 5);
    std::u16string big(1000, u'x');
    b.append(big.c_str());
    EXPECT_EQ(b.length(), 1005);
    // Capacity must exceed the length, leaving room for the terminating zero that c_str relies on.
    EXPECT_GT(b.capacity, 1005);
    b.release();
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length(), 0);
}

TEST(WideBuffer, ReserveGivesAnEmptyTextOnlyToANewBuffer) {
    WideBuffer b;
    // On a buffer without storage, reserve must produce a readable zero-length text; the later
    // reserve of 5000 must keep "kept" through the reallocation.
    ASSERT_TRUE(b.reserve(10));
    EXPECT_EQ(b.c_str()[0], 0);
    b.set(u"kept");
    ASSERT_TRUE(b.reserve(5000));
    EXPECT_EQ(std::u16string(b.c_str()), u"kept");
}

TEST(WideBuffer, AssignMultiByteKeepsTheOldTextWhenNothingConverts) {
    WideBuffer b;
    b.set(u"old");
    // Converting nothing returns 0 and leaves "old" in place rather than emptying the buffer.
    EXPECT_EQ(b.AssignMultiByte("", 0), 0);
    EXPECT_EQ(std::u16string(b.c_str()), u"old");
    EXPECT_EQ(b.AssignMultiByte("text/html", 9), 9);
    EXPECT_EQ(std::u16string(b.c_str()), u"text/html");
}

TEST(IntList, AppendsAcrossGrowth) {
    IntList l;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(l.append(i * 3));
    ASSERT_EQ(l.count, 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(l.items[i], i * 3);
    l.release();
    EXPECT_EQ(l.items, nullptr);
    EXPECT_EQ(l.count, 0);
}

TEST(StringPool, IndexesSurviveGrowthAndEqualTextsAreNotShared) {
    StringPool p;
    // Tiny growth steps force many reallocations, so the checks below show that indexes stay valid
    // after the character and offset arrays move.
    p.charGrowthStep = 4;
    p.offsetGrowthStep = 2;
    std::vector<std::u16string> texts;
    for (int i = 0; i < 300; ++i) texts.push_back(u"text" + std::u16string(std::size_t(i % 7), u'#'));
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(p.add(texts[i].c_str()), int(i));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(std::u16string(p.get(int(i))), texts[i]);
        EXPECT_EQ(p.lengthOf(int(i)), int(texts[i].size()));
    }
    EXPECT_EQ(p.add(u"text"), 300);  // a new string even though "text" exists
    // Indexes outside 0 to count-1, on either side, return null.
    EXPECT_EQ(p.get(-1), nullptr);
    EXPECT_EQ(p.get(p.count), nullptr);
    p.clear();
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.charUsed, 0);
    EXPECT_EQ(p.charGrowthStep, 4);  // growth steps stay
    // After clear, an empty text still gets index 0 and reads back as a zero-length string.
    EXPECT_EQ(p.add(u""), 0);
    EXPECT_EQ(std::u16string(p.get(0)), u"");
}
