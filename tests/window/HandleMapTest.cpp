#include <gtest/gtest.h>

#include "window/HandleMap.h"

namespace {
void* Fake(int n) { return reinterpret_cast<void*>(std::uintptr_t(0x1000 + 16 * n)); }
}  // namespace

TEST(HandleMap, GrowsByEightPairsAndKeepsEveryBinding) {
    HandleMap map;
    EXPECT_EQ(map.capacity(), 0);
    int objects[17];
    for (int i = 0; i < 17; ++i) {
        ASSERT_TRUE(map.Bind(&objects[i], Fake(i)));
        EXPECT_EQ(map.capacity(), (i / 8 + 1) * 8) << "after binding " << i + 1;
    }
    for (int i = 0; i < 17; ++i) EXPECT_EQ(map.Lookup(Fake(i)), &objects[i]);  // old pairs survived growth
    EXPECT_EQ(map.Lookup(Fake(99)), nullptr);
}

TEST(HandleMap, UnbindFreesAPairThatTheNextBindReuses) {
    HandleMap map;
    int objects[10];
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(map.Bind(&objects[i], Fake(i)));
    ASSERT_EQ(map.capacity(), 16);
    map.Unbind(&objects[3]);
    EXPECT_EQ(map.Lookup(Fake(3)), nullptr);
    EXPECT_EQ(map.Lookup(Fake(4)), &objects[4]);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(map.Bind(&objects[9], Fake(100 + i)));  // fills the free pairs
    EXPECT_EQ(map.capacity(), 16);  // the freed pair and the seven spare ones were enough
    map.Unbind(&objects[2]);  // unbinding one object leaves its neighbours bound
    EXPECT_EQ(map.Lookup(Fake(2)), nullptr);
    EXPECT_EQ(map.Lookup(Fake(1)), &objects[1]);
}

TEST(HandleMap, NullHandleAndNullObjectNeverMatchAFreePair) {
    HandleMap map;
    int object = 0;
    EXPECT_FALSE(map.Bind(nullptr, Fake(1)));
    ASSERT_TRUE(map.Bind(&object, Fake(1)));
    EXPECT_EQ(map.Lookup(nullptr), nullptr);  // seven free pairs have a null handle
    map.Unbind(&object);
    map.Unbind(&object);                       // a second unbind is harmless
    EXPECT_EQ(map.Lookup(Fake(1)), nullptr);
}
