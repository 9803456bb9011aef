// The toolbar strip, the sort arrows, the icon and the cursor as the program
// loads them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <set>
#include <vector>

#include "resources/resource.h"

namespace {

constexpr COLORREF kBackground = RGB(192, 192, 192);

// The pixels of a bitmap as 32-bit 0x00RRGGBB values, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> bgra;
    COLORREF at(int x, int y) const {
        const uint32_t p = bgra[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    uint8_t alpha(int x, int y) const { return bgra[static_cast<size_t>(y) * width + x] >> 24; }
};

Pixels Read(HBITMAP bitmap) {
    Pixels out;
    BITMAP bm{};
    if (!GetObjectW(bitmap, sizeof(bm), &bm)) return out;
    out.width = bm.bmWidth;
    out.height = bm.bmHeight;
    out.bgra.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, bm.bmHeight, out.bgra.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return out;
}

HBITMAP LoadBitmapResource(int id, UINT flags) {
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, flags));
}

int BitsPerPixel(HBITMAP bitmap) {
    DIBSECTION dib{};
    return GetObjectW(bitmap, sizeof(dib), &dib) == sizeof(dib) ? dib.dsBmih.biBitCount : 0;
}

TEST(ToolbarStrip, IsNineDistinctSixteenColourImagesOnTheBackground) {
    HBITMAP strip = LoadBitmapResource(IDB_TOOLBAR, LR_CREATEDIBSECTION);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(BitsPerPixel(strip), 4);
    const Pixels px = Read(strip);
    DeleteObject(strip);
    ASSERT_EQ(px.width, TOOLBAR_IMAGE_COUNT * TOOLBAR_IMAGE_SIZE);
    ASSERT_EQ(px.width, 144);
    ASSERT_EQ(px.height, 16);

    std::set<std::vector<COLORREF>> distinct;
    for (int image = 0; image < TOOLBAR_IMAGE_COUNT; ++image) {
        SCOPED_TRACE(testing::Message() << "image " << image);
        std::vector<COLORREF> cell;
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                cell.push_back(px.at(image * 16 + x, y));
                drawn += cell.back() != kBackground;
            }
        // The corner is background, so the image's own colours never touch
        // the button's edge; the picture covers a fair part of the cell.
        EXPECT_EQ(px.at(image * 16, 0), kBackground);
        EXPECT_GT(drawn, 40);
        distinct.insert(cell);
    }
    EXPECT_EQ(distinct.size(), size_t(TOOLBAR_IMAGE_COUNT));
}

// Loaded as the main window loads it, exactly the background becomes the
// button face colour, which the toolbar draws as transparent; every pixel of
// the pictures keeps a colour of its own and stays visible.
TEST(ToolbarStrip, OnlyTheBackgroundBecomesTheButtonFaceWhenLoadedForTheToolbar) {
    HBITMAP raw = LoadBitmapResource(IDB_TOOLBAR, LR_CREATEDIBSECTION);
    HBITMAP mapped = LoadBitmapResource(
        IDB_TOOLBAR, LR_LOADTRANSPARENT | LR_DEFAULTSIZE | LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(mapped, nullptr);
    const Pixels before = Read(raw), after = Read(mapped);
    DeleteObject(raw);
    DeleteObject(mapped);
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    int mismatches = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if ((before.at(x, y) == kBackground) != (after.at(x, y) == face) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " of image " << x / 16;
    EXPECT_EQ(mismatches, 0);
}

// Rows holding anything but background, with their pixel counts, top first.
std::vector<int> DrawnRows(const Pixels& px) {
    std::vector<int> rows;
    for (int y = 0; y < px.height; ++y) {
        int n = 0;
        for (int x = 0; x < px.width; ++x) n += px.at(x, y) != kBackground;
        if (n) rows.push_back(n);
    }
    return rows;
}

TEST(SortArrows, AscendingPointsUpAndDescendingPointsDown) {
    struct Case { int id; bool up; } cases[] = {{IDB_SORT_ASCENDING, true}, {IDB_SORT_DESCENDING, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bitmap " << c.id);
        HBITMAP arrow = LoadBitmapResource(c.id, LR_CREATEDIBSECTION);
        ASSERT_NE(arrow, nullptr);
        EXPECT_LE(BitsPerPixel(arrow), 8) << "3-D greys can only be mapped through a colour table";
        const Pixels px = Read(arrow);
        DeleteObject(arrow);
        ASSERT_EQ(px.width, 16);
        ASSERT_EQ(px.height, 16);
        const std::vector<int> rows = DrawnRows(px);
        ASSERT_GE(rows.size(), 3u);
        // The base is the widest row, the apex the narrowest.
        if (c.up)
            EXPECT_LT(rows.front(), rows.back());
        else
            EXPECT_GT(rows.front(), rows.back());
    }
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(ProgramIcon, Has16And32PixelImagesWithAlpha) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, MAKEINTRESOURCEW(IDI_APP), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(self, group)));
    ASSERT_NE(words, nullptr);
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(words + 3);
    std::set<std::pair<int, int>> sizes;
    for (int i = 0; i < words[2]; ++i) {
        EXPECT_EQ(entries[i].bitCount, 32);
        sizes.insert({entries[i].width, entries[i].height});
    }
    EXPECT_EQ(sizes, (std::set<std::pair<int, int>>{{16, 16}, {32, 32}}));

    for (int size : {16, 32}) {
        SCOPED_TRACE(testing::Message() << size << " pixels");
        HICON icon = static_cast<HICON>(
            LoadImageW(self, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, LR_CREATEDIBSECTION));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        const Pixels px = Read(info.hbmColor);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
        ASSERT_EQ(px.width, size);
        // A rounded tile: clear corners, solid middle, soft edges between.
        EXPECT_EQ(px.alpha(0, 0), 0);
        EXPECT_EQ(px.alpha(size / 2, size / 2), 255);
        bool partial = false;
        for (int x = 0; x < size && !partial; ++x)
            for (int y = 0; y < size && !partial; ++y) partial = px.alpha(x, y) > 0 && px.alpha(x, y) < 255;
        EXPECT_TRUE(partial) << "edges are smoothed through alpha";
    }
}

TEST(HandCursor, LoadsWithItsHotSpotOnTheFingertip) {
    HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDCUR_HAND));
    ASSERT_NE(hand, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    ASSERT_EQ(info.hbmColor, nullptr) << "a monochrome cursor";
    // A monochrome cursor's mask holds the AND half over the XOR half; a pixel
    // is visible where its AND bit is clear.
    const Pixels mask = Read(info.hbmMask);
    DeleteObject(info.hbmMask);
    ASSERT_EQ(mask.height, 2 * mask.width);
    auto visible = [&](int x, int y) { return mask.at(x, y) == RGB(0, 0, 0); };
    const int hx = static_cast<int>(info.xHotspot), hy = static_cast<int>(info.yHotspot);
    ASSERT_LT(hx, mask.width);
    ASSERT_LT(hy, mask.width);
    EXPECT_TRUE(visible(hx, hy));
    for (int y = 0; y < hy; ++y)
        for (int x = 0; x < mask.width; ++x) EXPECT_FALSE(visible(x, y)) << "nothing above the tip, at " << x << "," << y;
    // The hand is more than a tip: it has a body below the hot spot.
    int below = 0;
    for (int y = hy + 1; y < mask.width; ++y)
        for (int x = 0; x < mask.width; ++x) below += visible(x, y);
    EXPECT_GT(below, 150);
}

}  // namespace
