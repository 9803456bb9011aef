// The resource header is plain preprocessor text shared by windres and C++;
// here it is read by portable code, and the id families are checked for
// clashes that the compilers would not notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "resources/resource.h"

namespace {

TEST(ResourceIds, CommandIdsAreDistinctAndInTheCommandRange) {
    std::vector<int> commands = {
        IDM_SAVE_SELECTED, IDM_EXIT, IDM_ABOUT, IDM_REFRESH, IDM_SHOW_GRID_LINES, IDM_HTML_REPORT_ALL,
        IDM_SELECT_ALL, IDM_COPY_SELECTED, IDM_PROPERTIES, IDM_HTML_REPORT_SELECTED, IDM_CHOOSE_COLUMNS,
        IDM_AUTO_SIZE_COLUMNS, IDM_FIND, IDM_DESELECT_ALL, IDM_SHOW_TOOLTIPS, IDM_SHOW_TIME_IN_GMT,
        IDM_COPY_CACHE_FILES, IDM_OPEN_LINK, IDM_ADVANCED_OPTIONS, IDM_STOP, IDM_DETAILS_PANE};
    for (int id : commands) {
        EXPECT_GE(id, 40001);
        EXPECT_LE(id, 40034);
    }
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(std::adjacent_find(commands.begin(), commands.end()), commands.end());
}

TEST(ResourceIds, ToolbarImageIndexesCoverTheStripOnce) {
    std::vector<int> images = {TBIMG_FIND, TBIMG_SAVE, TBIMG_COPY, TBIMG_PROPERTIES, TBIMG_EXIT,
                               TBIMG_REFRESH, TBIMG_OPEN_LINK, TBIMG_COPY_FILES, TBIMG_ADVANCED_OPTIONS};
    ASSERT_EQ(static_cast<int>(images.size()), TOOLBAR_IMAGE_COUNT);
    std::sort(images.begin(), images.end());
    for (int i = 0; i < TOOLBAR_IMAGE_COUNT; ++i) EXPECT_EQ(images[i], i);
}

// Controls of one dialog need distinct ids; the same number may serve in
// different dialogs.
TEST(ResourceIds, ControlIdsAreDistinctWithinEachDialog) {
    const std::vector<std::vector<int>> dialogs = {
        {IDC_PROPS_VALUE, IDC_PROPS_LABEL, 1},
        {IDC_EXC_CONTINUE, IDC_EXC_TERMINATE, IDC_EXC_COPY, IDC_EXC_REPORT, IDC_EXC_HEADLINE, IDC_EXC_ADVICE},
        {IDC_COPY_FOLDER, IDC_COPY_BROWSE, IDC_COPY_NEW_NAME, IDC_COPY_SITE_DIRS, IDC_COPY_MODIFIED_TIME, 1, 2},
        {IDC_ADV_PATH_LABEL, IDC_ADV_DEFAULT, IDC_ADV_BROWSE, IDC_ADV_PATH, IDC_ADV_REMEMBER, 1, 2},
        {IDC_ABOUT_TEXT, IDC_ABOUT_HOME_PAGE, IDC_ABOUT_TRANSLATION_LABEL, IDC_ABOUT_TRANSLATOR, 1},
        {IDC_COLS_HINT, IDC_COLS_LIST, IDC_COLS_WIDTH_LABEL, IDC_COLS_MOVE_UP, IDC_COLS_MOVE_DOWN, IDC_COLS_WIDTH,
         IDC_COLS_SHOW, IDC_COLS_HIDE, IDC_COLS_DEFAULT, 1, 2},
        {IDC_STATUS_BAR, IDC_TOOLBAR, IDC_LIST_VIEW},
    };
    for (std::vector<int> ids : dialogs) {
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "first id " << ids.front();
    }
}

}  // namespace
