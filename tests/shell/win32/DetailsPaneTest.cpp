// The details pane (View, Details Pane, F8): off by default with the window
// as it was; toggled, it takes the lower half, is checked and remembered;
// it follows the focused row once the focus settles, reading only that row;
// an image body is drawn above the text; Ctrl+C and Ctrl+A act on its text.
// The pane is tested on a copy of the real capture of today's cache.

#include "shell/win32/MainWindowFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "cachelist/CacheItem.h"
#include "platform/Text.h"
#include "resources/resource.h"

using namespace windowtest;
namespace fs = std::filesystem;

namespace {

class DetailsPaneTest : public MainWindowTest {
protected:
    // Opens the window on a copy of the capture (database, log and body files).
    void OpenCapture(const std::string& settingsText = "") {
        const fs::path from = testsupport::SharedPath("fixtures/real/ios17_safari");
        const fs::path to = folder / "capture";
        fs::create_directories(to / "fsCachedData");
        for (const char* name : {"Cache.db", "Cache.db-wal"}) fs::copy_file(from / name, to / name);
        for (const auto& file : fs::directory_iterator(from / "fsCachedData"))
            fs::copy_file(file.path(), to / "fsCachedData" / file.path().filename());
        for (const auto& item : fs::recursive_directory_iterator(to))
            fs::permissions(item.path(), fs::perms::owner_read | fs::perms::owner_write |
                                             (item.is_directory() ? fs::perms::owner_exec : fs::perms::none));
        Open(u"/loadfile \"" + testsupport::ToWide(to / "Cache.db") + u"\"", settingsText, true);
        ASSERT_EQ(Rows(), 6);
    }
    // The row whose URL holds `part`; -1 when none.
    int RowOf(const std::u16string& part) {
        for (int row = 0; row < Rows(); ++row)
            if (Cell(row, 2).find(part) != std::u16string::npos) return row;
        return -1;
    }
    void Focus(int row) {
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::u16string PaneText() const { return guitest::WindowText(main->detailsPane.text()); }
    bool PaneShows(const std::u16string& part) {
        return Pump([&] { return PaneText().find(part) != std::u16string::npos; });
    }
    RECT ClientRectOf(HWND child) const {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, main->window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static constexpr char16_t kJpeg[] = u"Goetia_seals";      // entry 4: a JPEG body in fsCachedData
    static constexpr char16_t kXml[] = u"AutoFillQuirks";     // entry 1: an XML body in fsCachedData
};

}  // namespace

TEST_F(DetailsPaneTest, OffByDefaultToggledByItsCommandCheckedAndRemembered) {
    OpenCapture();
    HWND text = main->detailsPane.text();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(IsWindowVisible(text));
    EXPECT_FALSE(IsWindowVisible(main->detailsPane.picture()));
    EXPECT_FALSE(MenuChecked(2, IDM_DETAILS_PANE));
    const RECT whole = ClientRectOf(List());
    Settle();
    EXPECT_EQ(main->detailsPane.entriesRead(), 0) << "hidden, the pane reads nothing";

    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_DETAILS_PANE, 1), 0);   // F8
    EXPECT_TRUE(IsWindowVisible(text));
    EXPECT_TRUE(MenuChecked(2, IDM_DETAILS_PANE));
    EXPECT_NE(PaneText().find(u"Entry ID: "), std::u16string::npos) << "the focused row is shown at once";
    const RECT upper = ClientRectOf(List());
    HWND picture = main->detailsPane.picture();
    const RECT pane = IsWindowVisible(picture) ? ClientRectOf(picture) : ClientRectOf(text);
    EXPECT_EQ(upper.top, whole.top);
    EXPECT_NEAR(upper.bottom - upper.top, (whole.bottom - whole.top) / 2, 1);
    EXPECT_EQ(pane.top, upper.bottom);
    EXPECT_EQ(ClientRectOf(text).bottom, whole.bottom);

    Command(IDM_DETAILS_PANE);
    EXPECT_FALSE(IsWindowVisible(text));
    EXPECT_FALSE(MenuChecked(2, IDM_DETAILS_PANE));
    const RECT back = ClientRectOf(List());
    EXPECT_EQ(back.top, whole.top);
    EXPECT_EQ(back.bottom, whole.bottom);

    Command(IDM_DETAILS_PANE);
    DestroyWindow(main->window);
    const std::string saved = testsupport::ReadFileBytes(folder / "drovemark.cfg");
    EXPECT_NE(saved.find(testsupport::Utf16Bytes(u"ShowDetailsPane=1")), std::string::npos);
}

TEST_F(DetailsPaneTest, OnFromTheSettingsItFollowsTheFocusedRowWithItsHeadersAndImage) {
    OpenCapture("ShowDetailsPane=1\r\n");
    EXPECT_TRUE(IsWindowVisible(main->detailsPane.text()));
    EXPECT_TRUE(MenuChecked(2, IDM_DETAILS_PANE));

    const int jpeg = RowOf(kJpeg);
    ASSERT_GE(jpeg, 0);
    Focus(jpeg);
    ASSERT_TRUE(PaneShows(u"Goetia_seals"));
    const std::u16string text = PaneText();
    EXPECT_EQ(text.rfind(u"GET https://cdn2.smoot.apple.com/image?", 0), 0u) << "the request line first";
    EXPECT_NE(text.find(u"\r\nHTTP 200\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\r\nContent-Type: image/jpeg\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\r\nEntry ID: 4\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\r\nBody kept: file 33A68DE5-BF77-4EA2-A5FD-93B92F7C247E, 6266 bytes\r\n"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"\r\nBody (image JPEG, hex): 6266 bytes stored\r\n\r\n00000000  FF D8 FF E1"),
              std::u16string::npos);
    // The image, drawn above the text.
    HWND picture = main->detailsPane.picture();
    EXPECT_TRUE(IsWindowVisible(picture));
    EXPECT_EQ(guitest::WindowText(picture), u"JPEG image, 120 x 122 pixels");
    // Its own height (and a margin of 4 above and below), at most half of the pane.
    // The image left of the text, which keeps the pane's height.
    const RECT image = ClientRectOf(picture);
    const RECT beside = ClientRectOf(main->detailsPane.text());
    EXPECT_EQ(image.right, beside.left);
    EXPECT_EQ(image.top, beside.top);
    EXPECT_EQ(image.bottom, beside.bottom);
    EXPECT_EQ(image.right - image.left, std::min(120 + 8, int(beside.right - image.left) / 2));

    // Another row: its own text, and no picture for an XML body.
    const int xml = RowOf(kXml);
    ASSERT_GE(xml, 0);
    Focus(xml);
    ASSERT_TRUE(PaneShows(u"AutoFillQuirks"));
    // Its header says gzip, but the cache keeps the body decoded.
    EXPECT_NE(PaneText().find(u"\r\nBody (text, UTF-8): 189266 bytes stored\r\n"
                              u"Content-Encoding: gzip: not a gzip stream, shown as stored\r\n\r\n<?xml"),
              std::u16string::npos);
    EXPECT_FALSE(IsWindowVisible(picture));
    EXPECT_EQ(main->detailsPane.shownEntry(), 1);
}

TEST_F(DetailsPaneTest, ReadsOnlyTheRowTheFocusSettlesOn) {
    OpenCapture("ShowDetailsPane=1\r\n");
    ASSERT_TRUE(PaneShows(u"Entry ID: "));
    const std::int32_t before = main->detailsPane.entriesRead();
    // The focus passes every row, as a held arrow key moves it, before the
    // window's timer can run; the pane then reads the last row alone.
    for (int round = 0; round < 3; ++round)
        for (int row = 0; row < Rows(); ++row) Focus(row);
    const int last = Rows() - 1;
    ASSERT_TRUE(Pump([&] { return main->detailsPane.entriesRead() > before; }));
    Settle();
    EXPECT_EQ(main->detailsPane.entriesRead(), before + 1);
    EXPECT_NE(PaneText().find(Cell(last, 2).substr(0, 40)), std::u16string::npos);
    // The focus back on the row shown reads nothing; hidden and shown again, the pane reads it anew.
    Focus(last);
    Settle();
    Settle();
    EXPECT_EQ(main->detailsPane.entriesRead(), before + 1);
    Command(IDM_DETAILS_PANE);
    Command(IDM_DETAILS_PANE);
    Settle();
    EXPECT_EQ(main->detailsPane.entriesRead(), before + 2);
}

TEST_F(DetailsPaneTest, CtrlCAndCtrlAInItsTextActOnTheText) {
    OpenCapture("ShowDetailsPane=1\r\n");
    Focus(RowOf(kXml));
    ASSERT_TRUE(PaneShows(u"AutoFillQuirks"));
    HWND text = main->detailsPane.text();
    SetFocus(text);
    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_SELECT_ALL, 1), 0);   // Ctrl+A
    DWORD start = 1, end = 0;
    SendMessageW(text, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, DWORD(GetWindowTextLengthW(text)));
    EXPECT_EQ(Selected(), 1) << "the list's selection is left alone";
    SendMessageW(text, EM_SETSEL, 0, 3);
    ASSERT_TRUE(OpenClipboard(main->window));
    EmptyClipboard();
    CloseClipboard();
    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_COPY_SELECTED, 1), 0);   // Ctrl+C
    ASSERT_TRUE(OpenClipboard(main->window));
    std::u16string copied;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        copied = reinterpret_cast<const char16_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    EXPECT_EQ(copied, u"GET");
    // From the menu, the command is the list's own.
    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(IDM_SELECT_ALL, 0), 0);
    EXPECT_EQ(Selected(), 6);
}

// View > Recover Deleted Rows: off by default; on, the window reloads with
// every row the files hold, marks the rows that are not live in a colour of
// their own, counts them by source in the status bar and keeps the setting;
// the pane says where a row came from and reads a deleted row's body from
// the state it came from.
TEST_F(DetailsPaneTest, RecoverDeletedRowsReloadsWithEveryRowMarked) {
    const fs::path to = folder / "history";
    fs::copy(testsupport::FixturePath("every_row/history"), to, fs::copy_options::recursive);
    Open(u"/loadfile \"" + testsupport::ToWide(to / "Cache.db") + u"\"", "", true);
    ASSERT_EQ(Rows(), 6);
    EXPECT_FALSE(MenuChecked(2, IDM_RECOVER_DELETED_ROWS));
    EXPECT_EQ(StatusText().find(u"deleted"), std::u16string::npos);

    const int loads = main->loadsDone;
    Command(IDM_RECOVER_DELETED_ROWS);
    ASSERT_TRUE(Pump([&] { return main->loadsDone > loads && !main->load.Running(); }));
    ASSERT_EQ(Rows(), 10);
    EXPECT_TRUE(MenuChecked(2, IDM_RECOVER_DELETED_ROWS));
    EXPECT_EQ(app->options.recoverDeletedRows, 1);
    EXPECT_NE(StatusText().find(u"3 main, 3 log, 2 deleted, 2 body files"), std::u16string::npos)
        << platform::WideToUtf8(StatusText());
    int marked = 0;
    int deletedRow = -1;
    for (int row = 0; row < Rows(); ++row) {
        const auto* item = static_cast<const CacheItem*>(app->list.ItemAtRow(row));
        ASSERT_NE(item, nullptr);
        const std::int32_t color = app->list.GetRowTextColor(item);
        EXPECT_EQ(color >= 0, !IsLiveSource(item->source)) << row;
        if (color >= 0) ++marked;
        if (item->source == EntrySource::LogHistory && item->entryId == 2) deletedRow = row;
    }
    EXPECT_EQ(marked, 4);
    ASSERT_GE(deletedRow, 0);

    // The pane reads the deleted row from its own state.
    Command(IDM_DETAILS_PANE);
    Focus(deletedRow);
    EXPECT_TRUE(PaneShows(u"Source: deleted: an earlier state of the write-ahead log"))
        << platform::WideToUtf8(PaneText());
    EXPECT_TRUE(PaneShows(u"body of row 2 body of row 2")) << platform::WideToUtf8(PaneText());

    Command(IDM_RECOVER_DELETED_ROWS);
    ASSERT_TRUE(Pump([&] { return main->loadsDone > loads + 1 && !main->load.Running(); }));
    EXPECT_EQ(Rows(), 6);
}
