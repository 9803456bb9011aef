#pragma once
// DetailsPane: the main window's details pane below the list (View, Details
// Pane, F8; off until asked for). For the focused row it shows, in a
// read-only text that can be selected and copied, the request line and
// headers, the status line and response headers, the row's own fields and
// the body (report/EntryText.h); above the text, an image body drawn by the
// system's image decoder (WIC), scaled down to fit.
//
// It follows the focus without slowing the list: the window tells it that
// the focus moved (FocusMoved), and only once the focus has stayed put for
// kSettleMs does the window ask for the row (the timer kTimerId). Only then
// are that one row's details and at most limits::kPaneBodyMaxBytes of its
// body read, through a connection of the pane's own, opened read-only as
// the scan opens the database and closed when a new load begins (Reset).

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cache/CacheDatabase.h"

struct EntryRecord;

class DetailsPane {
public:
    // The timer the pane sets on its parent, and how long the focus must
    // stay on a row before it is shown (milliseconds).
    static constexpr UINT_PTR kTimerId = 0x2E1;
    static constexpr UINT kSettleMs = 150;

    DetailsPane() = default;
    ~DetailsPane();
    DetailsPane(const DetailsPane&) = delete;
    DetailsPane& operator=(const DetailsPane&) = delete;

    // Creates the text and the picture as hidden children of `parent`.
    void Create(HWND parent);
    // Shows or hides the pane; hidden, it reads nothing.
    void SetVisible(bool visible);
    bool visible() const { return visible_; }
    // Places the pane in `area` of the parent's client area: the picture on
    // top when an image is shown, the text below it.
    void Layout(const RECT& area);

    // The focus moved in the list: the timer starts again (only while shown).
    void FocusMoved();
    // Shows `record` (null: nothing) of the database at `databasePath`,
    // reading its details and the start of its body. The same entry as the
    // one shown is not read again. `rows` (when given) is the sink that
    // loaded the rows: the states they came from are read as it reads them.
    void ShowEntry(const char16_t* databasePath, const EntryRecord* record, const CacheEntrySink* rows = nullptr);
    // A new load begins: the connection is closed and nothing is shown.
    void Reset();
    // An accelerator while the pane's text has the focus: Copy Selected
    // Items (Ctrl+C) copies the text's selection, Select All (Ctrl+A)
    // selects all of the text; true when the pane took it.
    bool TakeAccelerator(int commandId);

    HWND text() const { return text_; }
    HWND picture() const { return picture_; }
    // The entry shown (-1: none), and how many entries have been read for the
    // pane since it was made: one per row shown, none per row passed over.
    std::int32_t shownEntry() const { return shownEntry_; }
    std::int32_t entriesRead() const { return entriesRead_; }

private:
    static LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PaintPicture(HDC dc, const RECT& client);
    // Decodes `bytes` with WIC into image_ (no larger than the pane could
    // ever show it); false when the system's decoder cannot read them.
    bool DecodeImage(const std::vector<unsigned char>& bytes);
    void DropImage();
    void SetText(const std::u16string& text);

    HWND parent_ = nullptr;
    HWND text_ = nullptr;
    HWND picture_ = nullptr;
    HFONT font_ = nullptr;
    HBITMAP image_ = nullptr;
    int imageWidth_ = 0, imageHeight_ = 0;
    bool visible_ = false;
    bool comStarted_ = false;
    RECT area_{};
    CacheEntrySink sink_;            // the pane's own read-only connection
    std::u16string sinkPath_;        // the database it is open on
    std::int32_t shownEntry_ = -1;
    std::uint32_t shownState_ = 0;   // the state of the entry shown (CacheEntry::state)
    std::int32_t entriesRead_ = 0;
};
