// The shared window utilities: centring, right-to-left mirroring, the folder
// browser and its callback, the wait cursor, bold fonts and shell opening.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/win32/GuiTestSupport.h"
#include "ui/win32/WindowUtilities.h"
#include "platform/Text.h"
#include "support/TestFiles.h"


namespace {

// The window's rectangle in screen coordinates, frame included.
RECT WindowRectOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

// A hidden popup placed at 33,44, so a case can see that CenterWindow moved it from a known start.
HWND Popup(int width, int height) {
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 33, 44, width, height, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(CenterWindow, CentresOnTheScreenAndNeverGoesBelowZero) {
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    ASSERT_GT(screenWidth, 0);
    // Each expected position takes one more than the size from the screen before halving. For a
    // screen 1024 wide, a width of 301 gives (1024 - 302) / 2 = 361. A window larger than the
    // screen in one direction is expected at 0 there, never at a negative position.
    struct Case { int width, height, x, y; } cases[] = {
        {301, 200, (screenWidth - 301 - 1) / 2, (screenHeight - 200 - 1) / 2},
        {screenWidth + 500, 100, 0, (screenHeight - 100 - 1) / 2},
        {200, screenHeight + 1, (screenWidth - 200 - 1) / 2, 0},
        {screenWidth * 2, screenHeight * 2, 0, 0},
    };
    for (const Case& c : cases) {
        HWND window = Popup(c.width, c.height);
        CenterWindow(window);
        const RECT r = WindowRectOf(window);
        EXPECT_EQ(r.left, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.top, c.y) << c.width << "x" << c.height;
        EXPECT_EQ(r.right - r.left, c.width + 1);   // the move keeps the rectangle's inclusive size
        DestroyWindow(window);
    }
}

namespace {

// A window whose client area is 300 wide, with a 50-wide child at x = 7.
struct MirrorFixture {
    // The grandchild is a child of child, so a case can tell whether a mode reaches below the
    // direct children.
    HWND parent = nullptr, child = nullptr, grandchild = nullptr;
    MirrorFixture() {
        // The frame is grown from a 300 by 200 client area, so the client width is exactly 300.
        // The mirrored position 243 relies on that width.
        RECT frame{0, 0, 300, 200};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                                 frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 7, 20, 50, 10, parent, nullptr, nullptr, nullptr);
        grandchild = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 4, 2, 10, 5, child, nullptr, nullptr, nullptr);
    }
    ~MirrorFixture() { DestroyWindow(parent); }
    // Gives the child's rectangle relative to the parent's client origin, measured from the left.
    // For a right-to-left parent, the origin is moved left by the client width first.
    RECT ChildInParent() const {
        RECT r = WindowRectOf(child);
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);   // the client area's top-left, however the parent is laid out
        RECT client;
        GetClientRect(parent, &client);
        if (GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) origin.x -= client.right;
        return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    }
    static bool Rtl(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }
};

}  // namespace

TEST(MirrorForRtl, MovesControlsToTheirMirroredPlaceAndSetsTheLayoutStyles) {
    testsupport::ScratchFolder folder;
    // rtl=1 in the language file is what lets MirrorForRtl act; the next test shows other values
    // do nothing.
    guitest::LoadLanguageText(folder, "[general]\r\nrtl=1\r\n");
    {
        MirrorFixture f;
        RECT client;
        GetClientRect(f.parent, &client);
        ASSERT_EQ(client.right, 300);
        // Mode 1 moves the child to its mirrored place (300 - (7 + 50) = 243) at the same top and
        // width. Only the parent gets the layout style.
        MirrorForRtl(f.parent, 1);
        EXPECT_EQ(f.ChildInParent().left, 243);   // 300 - (7 + 50)
        EXPECT_EQ(f.ChildInParent().top, 20);
        EXPECT_EQ(f.ChildInParent().right - f.ChildInParent().left, 50);
        EXPECT_FALSE(MirrorFixture::Rtl(f.child));
        EXPECT_TRUE(MirrorFixture::Rtl(f.parent));
    }
    {
        MirrorFixture f;
        // Mode 2 sets the layout style on the parent and on every descendant.
        MirrorForRtl(f.parent, 2);
        EXPECT_TRUE(MirrorFixture::Rtl(f.child));
        EXPECT_TRUE(MirrorFixture::Rtl(f.grandchild));   // every descendant
        EXPECT_TRUE(MirrorFixture::Rtl(f.parent));
    }
    {
        MirrorFixture f;
        MirrorForRtl(f.parent, 0);   // the main window's form: only its own style
        EXPECT_TRUE(MirrorFixture::Rtl(f.parent));
        EXPECT_FALSE(MirrorFixture::Rtl(f.child));
        EXPECT_EQ(f.ChildInParent().left, 7);
    }
    // Puts the built-in texts back, so later cases in this process do not run with rtl=1.
    guitest::UnloadLanguage();
}

TEST(MirrorForRtl, DoesNothingUnlessTheLanguageFileAsksForRightToLeft) {
    testsupport::ScratchFolder folder;
    // rtl=2, rtl=0 and no language file at all must each leave the windows untouched, even with
    // mode 3. The empty text stands for unloading.
    for (const char* text : {"[general]\r\nrtl=2\r\n", "[general]\r\nrtl=0\r\n", ""}) {
        if (*text)
            guitest::LoadLanguageText(folder, text);
        else
            guitest::UnloadLanguage();
        MirrorFixture f;
        MirrorForRtl(f.parent, 3);
        EXPECT_FALSE(MirrorFixture::Rtl(f.parent)) << text;
        EXPECT_FALSE(MirrorFixture::Rtl(f.child)) << text;
        EXPECT_EQ(f.ChildInParent().left, 7) << text;
    }
    guitest::UnloadLanguage();
}

namespace {

// Records the messages the folder browser's callback sends to "the browser".
struct BrowserRecorder {
    // The text is copied when the message arrives, so a record does not depend on the sender's
    // buffer.
    struct Sent { UINT message; WPARAM wParam; std::u16string text; };
    std::vector<Sent> sent;
    HWND window = nullptr;

    // Registers a class whose procedure records only the selection and status-text messages, with
    // their wParam and text. The recorder pointer goes into GWLP_USERDATA after creation, so
    // messages sent during CreateWindowExW find none and are not recorded.
    BrowserRecorder() {
        WNDCLASSW c{};
        c.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            auto* self = reinterpret_cast<BrowserRecorder*>(GetWindowLongPtrW(w, GWLP_USERDATA));
            if (self && (m == BFFM_SETSELECTIONW || m == BFFM_SETSTATUSTEXTW))
                self->sent.push_back({m, wp, std::u16string(reinterpret_cast<const char16_t*>(lp))});
            return DefWindowProcW(w, m, wp, lp);
        };
        c.lpszClassName = L"BrowserRecorder";
        RegisterClassW(&c);
        window = CreateWindowExW(0, L"BrowserRecorder", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~BrowserRecorder() { DestroyWindow(window); }
};

}  // namespace

TEST(BrowseForFolder, CallbackPreselectsLocalPathsOnlyAndShowsTheSelectionAsStatus) {
    BrowserRecorder browser;
    char16_t local[260] = u"C:\\windows";
    char16_t network[260] = u"\\\\server\\share\\folder";
    // A network path must not be preselected: the initialised message with it sends nothing.
    BrowseForFolderCallback(browser.window, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(network));
    EXPECT_TRUE(browser.sent.empty());
    BrowseForFolderCallback(browser.window, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(local));
    ASSERT_EQ(browser.sent.size(), 1u);
    EXPECT_EQ(browser.sent[0].message, UINT(BFFM_SETSELECTIONW));
    EXPECT_EQ(browser.sent[0].wParam, WPARAM(TRUE));   // the parameter is a path, not an item list
    EXPECT_EQ(browser.sent[0].text, u"C:\\windows");

    // The status text is expected to be the path of the item passed as the message's parameter,
    // not the preselected path in the data parameter.
    PIDLIST_ABSOLUTE item = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHParseDisplayName(L"C:\\windows\\system32", nullptr, &item, 0, nullptr)));
    BrowseForFolderCallback(browser.window, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item),
                            reinterpret_cast<LPARAM>(local));
    CoTaskMemFree(item);
    ASSERT_EQ(browser.sent.size(), 2u);
    EXPECT_EQ(browser.sent[1].message, UINT(BFFM_SETSTATUSTEXTW));
    // Only the case-folded drive letter is checked, so the test holds whichever case the letter
    // comes back in.
    EXPECT_EQ(platform::FoldAscii(browser.sent[1].text[0]), u'c');
    EXPECT_TRUE(platform::EqualsIgnoreAsciiCase(browser.sent[1].text, u"C:\\windows\\system32"));
}

namespace {
// The browser is taken to be the visible dialog of this thread that the test window owns.
HWND FindBrowser(HWND owner) {
    for (HWND dialog : guitest::ThreadDialogs())
        if (GetWindow(dialog, GW_OWNER) == owner) return dialog;
    return nullptr;
}
}  // namespace

TEST(BrowseForFolder, OkReturnsThePreselectedFolderAndCancelLeavesThePath) {
    // COM is initialised for the shell's folder browser and uninitialised at the end of the case.
    CoInitialize(nullptr);
    HWND owner = guitest::CreateTestWindow(nullptr);
    struct Case { UINT button; bool result; const char16_t* path; } cases[] = {
        {IDOK, true, u"C:\\windows\\system32"},
        {IDCANCEL, false, u"C:\\windows\\system32\\drivers"},
    };
    for (const Case& c : cases) {
        // One watchdog per case ends the browser's modal loop if the click never reaches it.
        guitest::Watchdog watchdog;
        char16_t path[260];
        // BrowseForFolder reads the buffer as the folder to preselect and, on OK, leaves the
        // chosen folder in it.
        std::u16string(c.path).copy(path, 259);
        path[std::u16string(c.path).size()] = 0;
        bool found = false;
        // The click is posted, not sent, so the browser's own modal loop handles it after the
        // timer callback returns.
        guitest::WhenShown([&] { return FindBrowser(owner); }, [&](HWND browser) {
            found = true;
            PostMessageW(browser, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
        });
        // OK gives true with the preselected folder still in path. Cancel gives false and leaves
        // path as it was.
        EXPECT_EQ(BrowseForFolder(owner, u"Pick a folder", path), c.result);
        EXPECT_TRUE(found);
        EXPECT_TRUE(platform::EqualsIgnoreAsciiCase(path, c.path)) << platform::WideToUtf8(path);
    }
    DestroyWindow(owner);
    CoUninitialize();
}

TEST(WindowUtilities, BoldFontsAreBoldAndAFailedShellOpenIsFalse) {
    struct Case { const char16_t* face; int height; bool underline; } cases[] = {
        {u"Arial", 14, false}, {u"MS Sans Serif", 10, true}};
    for (const Case& c : cases) {
        // Each font must come back with the given height, bold weight, the underline asked for,
        // the default character set and the face name unchanged.
        HFONT font = CreateBoldFont(c.face, c.height, c.underline);
        ASSERT_NE(font, nullptr);
        LOGFONTW described{};
        ASSERT_EQ(GetObjectW(font, sizeof(described), &described), int(sizeof(described)));
        EXPECT_EQ(described.lfHeight, c.height);
        EXPECT_EQ(described.lfWeight, FW_BOLD);
        EXPECT_EQ(described.lfUnderline != 0, c.underline);
        EXPECT_EQ(described.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(described.lfFaceName)), c.face);
        DeleteObject(font);
    }

    testsupport::ScratchFolder folder;
    // A name in a fresh empty folder, so no such file exists.
    const std::u16string missing = testsupport::ToWide(folder / "no such file.xyz");
    // OpenWithShell must report false for that missing file, here with no owner window.
    EXPECT_FALSE(OpenWithShell(nullptr, missing.c_str()));
}
