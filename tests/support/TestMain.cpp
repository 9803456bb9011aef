/*
 * Prepares the process, then runs all test cases and returns their result.
 */
#include <gtest/gtest.h>

#include "support/TestProcess.h"

int main(int argc, char** argv) {
    PrepareTestProcess();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
