// Shows every dialog template once and keeps a picture of it, drawn by the
// dialog itself, in <build>/artifacts/dialog_<id>.bmp, for a person to look
// at. The test checks that something was drawn (the picture is not one flat
// colour) and that every dialog fits on the screen.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "resources/resource.h"
#include "support/win32/WindowPicture.h"

namespace {
INT_PTR CALLBACK ShowsOnly(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
}  // namespace

TEST(DialogScreenshots, EveryTemplateIsDrawnOnScreen) {
    const int templates[] = {IDD_PROPERTIES, IDD_EXCEPTION, IDD_COPY_FILES, IDD_ADVANCED_OPTIONS, IDD_ABOUT,
                             IDD_COLUMN_SETTINGS};
    std::filesystem::create_directories("artifacts");
    for (int id : templates) {
        HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr, ShowsOnly, 0);
        ASSERT_NE(dialog, nullptr) << id;
        SetWindowPos(dialog, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        const guitest::WindowPicture picture = guitest::CaptureWindow(dialog);
        ASSERT_FALSE(picture.pixels.empty()) << id;
        EXPECT_LT(picture.width, GetSystemMetrics(SM_CXSCREEN)) << id;
        EXPECT_LT(picture.height, GetSystemMetrics(SM_CYSCREEN)) << id;
        EXPECT_GT(picture.ColourCount(9), 8u) << "dialog " << id << " looks empty";
        EXPECT_TRUE(guitest::WriteBmp(std::filesystem::path("artifacts") / ("dialog_" + std::to_string(id) + ".bmp"),
                                      picture));
        DestroyWindow(dialog);
    }
}
