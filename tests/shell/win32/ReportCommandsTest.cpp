// Save, copy and HTML report from the window: the save dialog and its
// filters, the rows written in the list's present order, the clipboard text,
// the report file handed to the browser, and the errors.

#include "shell/win32/MainWindowFixture.h"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <string>
#include <vector>

#include "itemlist/ReportOutput.h"
#include "platform/ErrorText.h"
#include "platform/Sha256.h"
#include "platform/Text.h"
#include "support/FakeItemList.h"
#include "report/ReportWriter.h"
#include "report/RowReport.h"
#include "resources/resource.h"
#include "shell/win32/ReportCommands.h"
#include "support/win32/FileDialogFields.h"

using namespace windowtest;
using testsupport::ReadFileBytes;

namespace {

// A static list of every target the window asked the shell to open, in call order. SetUp clears it
// because the static outlives each test.
std::vector<std::u16string>& OpenedTargets() {
    static std::vector<std::u16string> targets;
    return targets;
}
// Stands in for MainWindow::shellOpener, so a report is recorded here instead of being launched in
// a browser.
void RecordOpen(HWND, const char16_t* target) { OpenedTargets().emplace_back(target); }

std::vector<std::u16string>& ErrorMessages() {
    static std::vector<std::u16string> messages;
    return messages;
}
// Keeps only the message text. The other two arguments are ignored, so the tests check what was
// said and not where it was shown.
void RecordError(std::u16string_view message, std::u16string_view, platform::WindowHandle) {
    ErrorMessages().emplace_back(message);
}

// Decodes little-endian UTF-16 by pairing bytes and drops a trailing odd byte; for example "a\0b"
// gives u"a". A byte-order mark is not skipped, so callers pass substr(2).
std::u16string Utf16Text(const std::string& bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
    return text;
}

// Returns "<clipboard busy>" when the clipboard cannot be opened and "<no text>" when it holds no
// Unicode text. It returns an empty string when the data cannot be locked.
std::u16string ClipboardText(HWND owner) {
    std::u16string text;
    if (!OpenClipboard(owner)) return u"<clipboard busy>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
            // The characters are copied before GlobalUnlock, because the pointer may not be used
            // after the unlock.
            text = chars;
            GlobalUnlock(data);
        }
    } else {
        text = u"<no text>";
    }
    CloseClipboard();
    return text;
}

// Counts the files in the temp folder that match cp*.tmp, so a test can check that a command
// leaves no temporary file behind. It returns 0 when nothing matches or the search fails.
int TempFilesNamedCp() {
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(folder) + L"cp*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    // The first match comes from FindFirstFileW, so it is counted before FindNextFileW is asked
    // for more.
    do ++count;
    while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

class ReportCommandsTest : public MainWindowTest {
protected:
    // Swaps the shell opener and the error sink for the recorders above and keeps the previous
    // ones so TearDown can put them back.
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenedTargets().clear();
        ErrorMessages().clear();
        previousOpener_ = MainWindow::shellOpener;
        MainWindow::shellOpener = &RecordOpen;
        previousSink_ = platform::SetErrorMessageSinkForTest(&RecordError);
    }
    void TearDown() override {
        // Restores in reverse order of SetUp, before the base fixture tears down the window.
        MainWindow::shellOpener = previousOpener_;
        platform::SetErrorMessageSinkForTest(previousSink_);
        MainWindowTest::TearDown();
    }

    // Runs Save Selected Items; in its dialog picks filter `filter` (1 to 7,
    // 0 leaves it), types `path` and presses OK, or cancels when `path` is
    // empty. Returns the filter index the dialog showed when it opened.
    int SaveThroughDialog(int filter, const std::u16string& path) {
        // Stays -1 if the dialog is never found, so a caller can tell that no dialog appeared.
        int shownFilter = -1;
        // Registered before Command, because Command does not return while the modal dialog is
        // open. The finder looks for the dialog by its title on this thread.
        guitest::WhenShown(
            [] {
                auto dialogs = guitest::ThreadDialogs(L"Select a filename to save");
                return dialogs.empty() ? HWND(nullptr) : dialogs.front();
            },
            [&](HWND dialog) {
                HWND types = GetDlgItem(dialog, cmb1);

                // CB_GETCURSEL counts from 0 and the filters count from 1, so the first entry
                // reads as 1.
                shownFilter = int(SendMessageW(types, CB_GETCURSEL, 0, 0)) + 1;
                if (path.empty()) {
                    // Posted rather than sent, so this handler returns before the dialog closes.
                    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
                if (filter > 0) {
                    // Setting the selection by message sends no notification of its own, so the
                    // two commands below tell the dialog about it.
                    SendMessageW(types, CB_SETCURSEL, filter - 1, 0);
                    // What the combo box tells its dialog when the user picks an entry.
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), LPARAM(types));
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), LPARAM(types));
                }
                // The cast works because char16_t and wchar_t are both 16 bits on Windows.
                SetWindowTextW(guitest::FileNameEdit(dialog), reinterpret_cast<const wchar_t*>(path.c_str()));
                PostMessageW(dialog, WM_COMMAND, IDOK, LPARAM(GetDlgItem(dialog, IDOK)));
            });
        guitest::Watchdog watchdog;
        // By the time this returns, the dialog has closed and the action above has set
        // shownFilter.
        Command(IDM_SAVE_SELECTED);
        return shownFilter;
    }

    // Saved in SetUp and restored in TearDown.
    MainWindow::ShellOpener previousOpener_ = nullptr;
    platform::ErrorMessageSink previousSink_ = nullptr;
};

}  // namespace

// The list's order is the format numbering, so filter index N writes format N.
TEST_F(ReportCommandsTest, TheFilterListNamesEveryFormatInCodeOrder) {
    using guitest::FilterListOf;
    EXPECT_EQ(SaveFilterList(), FilterListOf({{u"Text File (*.txt)", u"*.txt"},
                                               {u"Tab Delimited Text File (*.txt)", u"*.txt"},
                                               {u"Tabular Text File (*.txt)", u"*.txt"},
                                               {u"Comma Delimited Text File (*.csv)", u"*.csv"},
                                               {u"HTML File - Horizontal (*.htm;*.html)", u"*.htm;*.html"},
                                               {u"HTML File - Vertical (*.htm;*.html)", u"*.htm;*.html"},
                                               {u"XML File (*.xml)", u"*.xml"},
                                               {u"JSON Lines (*.jsonl)", u"*.jsonl"},
                                               {u"HTTP Archive (*.har)", u"*.har"}}));
    // Too little room: whole entries go from the end, so every index left is still its format.
    EXPECT_EQ(SaveFilterList(60), FilterListOf({{u"Text File (*.txt)", u"*.txt"}}));
}

// Filter 7 is the XML entry. The .txt name checks that the format follows the filter and not the
// extension.
TEST_F(ReportCommandsTest, SaveWritesTheChosenFormatWhateverTheExtensionAndRemembersTheFilter) {
    OpenOn("cache_ten.db");
    main->SelectAll();
    const std::u16string xmlAsText = testsupport::ToWide(folder / "saved.txt");
    EXPECT_EQ(SaveThroughDialog(7, xmlAsText), 1);   // never chosen: the first entry
    EXPECT_EQ(app->options.saveFilterIndex, 7);
    const std::string xml = ReadFileBytes(folder / "saved.txt");
    ASSERT_GE(xml.size(), 2u);
    // FF FE is the little-endian UTF-16 byte-order mark.
    EXPECT_EQ(xml.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Utf16Text(xml.substr(2)).substr(0, 5), u"<?xml");
    // The last row's URL has to be present, so the file holds records and not only the XML frame.
    EXPECT_NE(Utf16Text(xml.substr(2)).find(u"http://example.com/row/110"), std::u16string::npos);

    // The next dialog opens on the filter chosen last; cancelling writes nothing.
    EXPECT_EQ(SaveThroughDialog(0, u""), 7);
    EXPECT_EQ(app->options.saveFilterIndex, 7);

    // No row selected: only what the format writes around its records.
    SelectRows({});
    const std::u16string tab = testsupport::ToWide(folder / "none.tsv");
    // Filter 2 is Tab Delimited, written under a .tsv name.
    SaveThroughDialog(2, tab);
    // The title row puts a tab after every column title, including the last, then CRLF.
    EXPECT_EQ(ReadFileBytes(folder / "none.tsv"),
              "\xFF\xFE" + testsupport::Utf16Bytes(u"Filename\tContent Type\tURL\tContent Length\tServer Name\t"
                                                   u"Server Time\tExpiration Time\tLast Modified Time\t"
                                                   u"Content Encoding\tReferrer\tEtag\tCache-Control\t\r\n"));
}

TEST_F(ReportCommandsTest, SaveEvidenceRecordHashesTheLoadedCacheWithoutTouchingTheListOrTheCache) {
    OpenOn("cache_ten.db");
    SelectRows({2, 5});
    // The bytes and the write time are read before the command, so the end of the test can prove
    // that neither changed.
    const std::filesystem::path database = folder / "cache_ten.db";
    const std::string bytes = ReadFileBytes(database);
    const auto modified = std::filesystem::last_write_time(database);
    const std::filesystem::path record = folder / "record.txt";
    const std::u16string recordPath = testsupport::ToWide(record);
    // Registered before the command, which blocks in its save dialog.
    guitest::WhenShown(
        [] {
            auto dialogs = guitest::ThreadDialogs(L"Save the record of the evidence");
            return dialogs.empty() ? HWND(nullptr) : dialogs.front();
        },
        [&](HWND dialog) {
            SetWindowTextW(guitest::FileNameEdit(dialog), reinterpret_cast<const wchar_t*>(recordPath.c_str()));
            PostMessageW(dialog, WM_COMMAND, IDOK, LPARAM(GetDlgItem(dialog, IDOK)));
        });
    {
        guitest::Watchdog watchdog;
        Command(IDM_SAVE_EVIDENCE_RECORD);
    }
    const std::string text = ReadFileBytes(record);
    // The digest of the bytes read before the command, to match the record's own lines.
    Sha256 sha;
    sha.Add(bytes.data(), bytes.size());
    // The record names the database by its UTF-8 path.
    const std::string path = platform::WideToUtf8(testsupport::ToWide(database));
    EXPECT_NE(text.find("\nDatabase\t" + path + "\n"), std::string::npos) << text;
    // Before and after: the database with its size and digest.
    const std::string line = sha.FinishHex() + "\t" + std::to_string(bytes.size()) + "\t";
    const std::size_t first = text.find("\n" + line);
    ASSERT_NE(first, std::string::npos) << text;
    // Searching from first + 1 skips the first occurrence, so this finds a second one.
    EXPECT_NE(text.find("\n" + line, first + 1), std::string::npos) << text;
    EXPECT_NE(text.find("\nVerdict\tunchanged: "), std::string::npos) << text;
    EXPECT_NE(text.find("\nRows by source\tthis record's own read of the database"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmain\t10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ntotal\t10\n"), std::string::npos) << text;
    // The list is as it was, and so is the database.
    EXPECT_EQ(app->list.RowCount(), 10);
    EXPECT_EQ(app->list.SelectedCount(), 2);
    EXPECT_EQ(ReadFileBytes(database), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(database), modified);
}

TEST_F(ReportCommandsTest, EveryFormatOverAllRowsWritesWhatTheBatchRunWrites) {
    OpenOn("cache_ten.db");   // file names 101 ... 110: the window's order is the load order
    main->SelectAll();
    // Format codes run from 1 to kReportFormatCount inclusive.
    for (int code = 1; code <= kReportFormatCount; ++code) {
        const auto format = ReportFormat(code);
        const std::filesystem::path file = folder / ("all." + std::to_string(code));
        // The six-argument RunReport is the window's writer, not testsupport's two-argument batch
        // helper. Its file is compared with the batch writer's bytes held in memory.
        ASSERT_TRUE(RunReport(app->list, main->window, testsupport::ToWide(file), format, false, true)) << code;
        MemoryReportOutput batch;
        ASSERT_TRUE(WriteBatchReportTo(app->list, batch, format, true));
        EXPECT_EQ(ReadFileBytes(file), batch.bytes) << code;
    }
}

TEST_F(ReportCommandsTest, CopyPutsTheSelectedRowsOnTheClipboardAsTabbedText) {
    OpenOn("cache_ten.db");
    SelectRows({1, 4, 8});
    // The count is taken before the command, because other cp*.tmp files may already exist.
    const int tempFilesBefore = TempFilesNamedCp();
    Command(IDM_COPY_SELECTED);
    const std::u16string text = ClipboardText(main->window);
    EXPECT_EQ(TempFilesNamedCp(), tempFilesBefore);   // the temporary file is gone again

    MemoryReportOutput expected;
    ASSERT_TRUE(WriteRowReportTo(app->list, expected, ReportFormat::TabDelimited, true, true));
    // The expected bytes are decoded without skipping anything, so a mark on the clipboard would
    // make the texts differ.
    EXPECT_EQ(text, Utf16Text(expected.bytes));   // no byte-order mark
    std::vector<std::u16string> lines;
    // Splits on CRLF. Any text after the last CRLF is not collected, and the line count below
    // would not include it.
    for (std::size_t start = 0, end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 4u);   // the titles and the three rows
    EXPECT_EQ(lines[0].substr(0, 9), u"Filename\t");
    EXPECT_EQ(lines[1].substr(0, 4), Cell(1, 0).substr(0, 4));
    EXPECT_EQ(lines[3].substr(0, Cell(8, 0).size()), Cell(8, 0));
    // A successful copy reports no error.
    EXPECT_TRUE(ErrorMessages().empty());
}

TEST_F(ReportCommandsTest, TheClipboardTakesTheFileUpToItsLastWholeCharacter) {
    OpenOn("cache_ten.db");
    // Five bytes: two whole UTF-16 characters and one stray byte.
    testsupport::WriteFileBytes(folder / "odd.bin", std::string("a\0b\0c", 5));   // "ab" and half a character
    // The clipboard is opened here before the call, as CopyFileToClipboard is given no window.
    ASSERT_TRUE(OpenClipboard(main->window));
    // 0 means success; a failure returns the Windows error code, as the next call shows.
    EXPECT_EQ(CopyFileToClipboard(testsupport::ToWide(folder / "odd.bin").c_str()), 0);
    EXPECT_EQ(ClipboardText(main->window), u"ab");

    ASSERT_TRUE(OpenClipboard(main->window));
    EXPECT_EQ(CopyFileToClipboard(testsupport::ToWide(folder / "missing.bin").c_str()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ClipboardText(main->window), u"<no text>");   // emptied, and nothing placed
}

TEST_F(ReportCommandsTest, HtmlReportsHoldTheRowsInTheirPresentOrderAndGoToTheBrowser) {
    OpenOn("cache_ten.db", "Sort=4099\r\n");   // Content Length, largest first
    SelectRows({2, 5});
    struct Case {
        int command;
        std::vector<int> rows;
    } cases[] = {{IDM_HTML_REPORT_ALL, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {IDM_HTML_REPORT_SELECTED, {2, 5}}};
    for (const Case& c : cases) {
        // Cleared for each case, so the check below sees only this command's open.
        OpenedTargets().clear();
        Command(c.command);
        // Exactly one open, and it names the report file the window wrote.
        ASSERT_EQ(OpenedTargets(), std::vector<std::u16string>{main->reportPath}) << c.command;
        // substr(2) skips the byte-order mark.
        const std::u16string html = Utf16Text(ReadFileBytes(std::filesystem::path(
            reinterpret_cast<const wchar_t*>(main->reportPath))).substr(2));
        std::size_t last = 0;
        int found = 0;
        for (int row = 0; row < Rows(); ++row) {
            // The URL is searched between > and <, so a URL that is the start of a longer one does
            // not match it.
            const std::size_t at = html.find(u">" + Cell(row, 2) + u"<");
            const bool wanted = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
            EXPECT_EQ(at != std::u16string::npos, wanted) << c.command << " row " << row;
            if (at == std::u16string::npos) continue;
            // Each URL found has to sit after the previous one, so the report follows the window's
            // order.
            EXPECT_GT(at, last) << "row " << row << " out of order";
            last = at;
            ++found;
        }
        EXPECT_EQ(found, int(c.rows.size()));
    }
}

// A report is never written over the cache the window shows: the save of
// the selected rows onto a side file of the database, and the HTML report
// onto the database itself, are refused with a warning naming the file.
TEST_F(ReportCommandsTest, AReportOverTheLoadedCacheIsRefused) {
    const std::u16string database = CopyFixture("cache_ten.db");
    Open(u"/loadfile \"" + database + u"\"");
    main->SelectAll();
    const std::string bytes = ReadFileBytes(folder / "cache_ten.db");
    std::u16string warning;
    // Collects the text of every child of the message box, so the message itself is captured. It
    // then presses OK so the command can finish.
    auto answerWarning = [&warning] {
        guitest::WhenShown(
            [] {
                auto found = guitest::ThreadDialogs(L"Drovemark");
                return found.empty() ? HWND(nullptr) : found.front();
            },
            [&warning](HWND box) {
                for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                    warning += guitest::WindowText(child);
                SendMessageW(box, WM_COMMAND, IDOK, 0);
            });
    };
    // Armed before the save, because the warning appears while the command runs.
    answerWarning();
    // A side file of the loaded database: the database path with -journal added.
    SaveThroughDialog(2, database + u"-journal");
    // Waits until the watcher has read the warning, up to the limit given to Pump.
    ASSERT_TRUE(Pump([&] { return !warning.empty(); }, 2000));
    EXPECT_NE(warning.find(u"Refused to write \"" + database + u"-journal\""), std::u16string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "cache_ten.db-journal"));

    warning.clear();
    answerWarning();
    // Points the HTML report's target at the database itself, bounded by kPathChars.
    platform::CopyCut(database, main->reportPath, limits::kPathChars);
    guitest::Watchdog watchdog;
    Command(IDM_HTML_REPORT_ALL);
    ASSERT_TRUE(Pump([&] { return !warning.empty(); }, 2000));
    EXPECT_NE(warning.find(u"Refused to write \"" + database + u"\""), std::u16string::npos);
    // A refused report is not opened.
    EXPECT_TRUE(OpenedTargets().empty());
    // The refusal goes through the message box and not through the error sink.
    EXPECT_TRUE(ErrorMessages().empty());
    // The database bytes are the same as before both attempts.
    EXPECT_EQ(ReadFileBytes(folder / "cache_ten.db"), bytes);
}

TEST_F(ReportCommandsTest, AFileThatCannotBeMadeShowsTheErrorAndOpensNothing) {
    OpenOn("cache_ten.db");
    const std::u16string missingFolder = testsupport::ToWide(folder / "no such folder" / "out.txt");
    // The folder does not exist, so creating the file fails and RunReport returns false.
    EXPECT_FALSE(RunReport(app->list, main->window, missingFolder, ReportFormat::TextFile, false, false));
    ASSERT_EQ(ErrorMessages().size(), 1u);
    EXPECT_EQ(ErrorMessages()[0].substr(0, 8), u"Error 3:");   // the path was not found
    // The missing folder is not created on the way.
    EXPECT_FALSE(std::filesystem::exists(folder / "no such folder"));

    // An HTML report that cannot be written is not handed to the browser.
    platform::CopyCut(missingFolder, main->reportPath, limits::kPathChars);
    Command(IDM_HTML_REPORT_ALL);
    // One more error, for the failed HTML write.
    EXPECT_EQ(ErrorMessages().size(), 2u);
    EXPECT_TRUE(OpenedTargets().empty());
}
