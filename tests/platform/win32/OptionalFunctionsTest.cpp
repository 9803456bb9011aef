// The optional system functions: each is found on this system under the name
// it is looked up by, and the test seam makes it missing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/OptionalFunctions.h"

TEST(OptionalFunctions, EachSetIsFoundAndCanBeHidden) {
    struct Case {
        const char* name;
        unsigned set;
        std::function<bool()> found;
    } cases[] = {
        {"process status", kProcessStatusSet, [] { return ProcessStatusApi() != nullptr; }},
        {"tool help", kToolHelpSet, [] { return ToolHelpApi() != nullptr; }},
        {"SHAutoComplete", kAutoCompleteSet, [] { return AutoCompleteApi() != nullptr; }},
        {"SHGetSpecialFolderPathW", kSpecialFolderPathSet, [] { return SpecialFolderPathApi() != nullptr; }},
        {"InitCommonControlsEx", kInitCommonControlsExSet, [] { return InitCommonControlsExApi() != nullptr; }},
    };
    for (const Case& c : cases) {
        HideOptionalFunctionsForTest(0);
        EXPECT_TRUE(c.found()) << c.name;
        HideOptionalFunctionsForTest(c.set);
        EXPECT_FALSE(c.found()) << c.name;
        HideOptionalFunctionsForTest(~c.set);
        EXPECT_TRUE(c.found()) << c.name << " hidden by another set's bit";
    }
    HideOptionalFunctionsForTest(0);
}
