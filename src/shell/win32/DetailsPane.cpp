/*
 * Builds and drives the details pane: a read-only multi-line edit for the focused row's text, and
 * a window class of its own that paints a decoded image beside the text. ShowEntry reads one entry
 * through the pane's own CacheEntrySink. It decodes an image body with WIC into a 32-bit DIB
 * composited over the window colour, then sets the text and lays the pane out again. Layout splits
 * the area between the picture and the text. The picture window finds the pane through
 * GWLP_USERDATA, which Create sets and which the destructor and WM_NCDESTROY clear.
 */
#include "shell/win32/DetailsPane.h"

#include <initguid.h>   // defines the WIC class and format ids used here
#include <wincodec.h>

#include <algorithm>

#include "Limits.h"
#include "cache/EntryDetails.h"
#include "platform/Text.h"
#include "platform/win32/WideCast.h"
#include "report/EntryRecord.h"
#include "report/EntryText.h"
#include "resources/resource.h"
#include "ui/win32/DpiScale.h"

namespace {

constexpr wchar_t kPictureClass[] = L"DrovemarkPicture";
constexpr int kFontHeight = 13;       // the text's fixed-pitch font, at 96 DPI
constexpr int kPictureMargin = 4;     // around the image, at 96 DPI

// Releases a COM pointer at the end of its scope.
template <typename T>
struct Held {
    // Filled through &p by a COM create or get call and released once when the scope ends, so
    // every early return in DecodeImage frees what was made so far.
    T* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
};

bool RegisterPictureClass(WNDPROC proc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));   // IDC_ARROW
    wc.lpszClassName = kPictureClass;
    // Registering again fails with ERROR_CLASS_ALREADY_EXISTS, which counts as success, so a
    // second pane or a second Create still gets its picture window.
    return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// "\n" line ends as the edit control takes them, "\r\n".
std::wstring EditText(const std::u16string& text) {
    std::wstring out;
    // Leaves room for one added '\r' per 16 characters before the string has to grow.
    out.reserve(text.size() + text.size() / 16);
    for (char16_t c : text) {
        if (c == u'\n') out += L'\r';
        out += wchar_t(c);
    }
    return out;
}

}  // namespace

DetailsPane::~DetailsPane() {
    // A living picture window loses its pointer to this pane, so a later paint fills the
    // background instead of calling into the destroyed pane. A dead handle is dropped so that
    // DropImage leaves it alone.
    if (picture_ && IsWindow(picture_)) SetWindowLongPtrW(picture_, GWLP_USERDATA, 0);
    else picture_ = nullptr;
    DropImage();
    if (font_) DeleteObject(font_);
    // Balances Create's CoInitializeEx only when that call succeeded (S_OK or S_FALSE). A thread
    // already in another apartment mode got a failure and is left alone.
    if (comStarted_) CoUninitialize();
}

void DetailsPane::Create(HWND parent) {
    parent_ = parent;
    // The system's image decoder is a COM object; the window's thread may have started COM already.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(com);
    text_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(INT_PTR(IDC_DETAILS_TEXT)),
                            GetModuleHandleW(nullptr), nullptr);
    if (text_) {
        SendMessageW(text_, EM_SETLIMITTEXT, 0, 0);   // as long as the system allows
        // A negative height asks for the character height, kFontHeight scaled to the parent's DPI.
        font_ = CreateFontW(-ScaleForWindow(parent, kFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            FIXED_PITCH | FF_MODERN, L"Courier New");
        if (font_) SendMessageW(text_, WM_SETFONT, WPARAM(font_), FALSE);
    }
    if (RegisterPictureClass(&DetailsPane::PictureProc))
        picture_ = CreateWindowExW(0, kPictureClass, L"", WS_CHILD, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(INT_PTR(IDC_DETAILS_PICTURE)), GetModuleHandleW(nullptr),
                                   nullptr);
    // PictureProc reads this pointer to paint. Until it is set, the window paints only the
    // background.
    if (picture_) SetWindowLongPtrW(picture_, GWLP_USERDATA, LONG_PTR(this));
}

void DetailsPane::SetVisible(bool visible) {
    visible_ = visible;
    if (text_) ShowWindow(text_, visible ? SW_SHOW : SW_HIDE);
    if (picture_) ShowWindow(picture_, visible && image_ ? SW_SHOW : SW_HIDE);
    if (!visible) {
        // No pending timer fires while the pane is hidden.
        if (parent_) KillTimer(parent_, kTimerId);
        // Hidden, it holds nothing: shown again, it reads the focused row anew.
        shownEntry_ = -1;
        DropImage();
        if (text_) SetWindowTextW(text_, L"");
    }
}

void DetailsPane::Layout(const RECT& area) {
    area_ = area;
    if (!visible_) return;
    // RECT members are LONG, hence 0L. A reversed rectangle gives zero size, not a negative one.
    const int width = std::max(0L, area.right - area.left);
    const int height = std::max(0L, area.bottom - area.top);
    int pictureWidth = 0;
    if (image_) {
        // The image beside the text, at its own size (at the window's DPI),
        // at most half the pane's width: the text keeps the pane's height.
        const int margin = ScaleForWindow(parent_, kPictureMargin);
        // Example: a 300-pixel-wide image at 96 DPI with a 4-pixel margin wants 308. In a 500-wide
        // pane it gets min(308, 250) = 250, and the text gets the other 250.
        pictureWidth = std::min(ScaleForWindow(parent_, imageWidth_) + 2 * margin, width / 2);
    }
    if (picture_) {
        MoveWindow(picture_, area.left, area.top, pictureWidth, height, TRUE);
        // With no image the picture gets zero width and is hidden, so the text takes the whole
        // area.
        ShowWindow(picture_, pictureWidth > 0 ? SW_SHOW : SW_HIDE);
    }
    if (text_) MoveWindow(text_, area.left + pictureWidth, area.top, width - pictureWidth, height, TRUE);
}

void DetailsPane::FocusMoved() {
    // SetTimer with the same id replaces the running timer, so each move restarts the kSettleMs
    // wait.
    if (visible_ && parent_) SetTimer(parent_, kTimerId, kSettleMs, nullptr);
}

void DetailsPane::Reset() {
    if (parent_) KillTimer(parent_, kTimerId);
    // With the connection closed and sinkPath_ cleared, the next ShowEntry opens the database
    // anew. shownEntry_ = -1 makes it read the row even if the id is unchanged.
    sink_.CloseBodyDatabase();
    sinkPath_.clear();
    shownEntry_ = -1;
    DropImage();
    if (text_) SetWindowTextW(text_, L"");
    Layout(area_);
}

void DetailsPane::ShowEntry(const char16_t* databasePath, const EntryRecord* record, const CacheEntrySink* rows) {
    if (!visible_) return;
    if (!record) {
        if (shownEntry_ == -1) return;
        shownEntry_ = -1;
        DropImage();
        SetText(u"");
        Layout(area_);
        return;
    }
    // The same entry in the same state as shown needs no read. A changed state is read again.
    if (record->entryId == shownEntry_ && record->state == shownState_) return;
    const std::u16string path = databasePath ? databasePath : u"";
    // The connection is opened on the first read and whenever the database path changes. A null
    // path counts as empty.
    if (!sink_.bodyDatabase || path != sinkPath_) {
        sink_.OpenBodyDatabase(path.c_str());
        sinkPath_ = path;
    }
    if (rows) {
        // The loaded rows' states and recovered settings are copied, so the pane reads the entry
        // as the scan did.
        sink_.states = rows->states;
        sink_.recovered = rows->recovered;
    }
    EntryDetails details;
    EntryRecord entry = *record;
    // When the read fails, entry.details stays null, the body is not read and only the record's
    // own fields are shown.
    entry.details = sink_.ReadEntryDetails(record->entryId, details, false, record->state) ? &details : nullptr;
    PaneBody body;
    if (entry.details && entry.details->bodyLocation != BodyLocation::None)
        body = ReadPaneBody(sink_, entry, limits::kPaneBodyMaxBytes);
    // Counted per actual read, after the early returns, so unchanged or hidden rows add nothing.
    ++entriesRead_;
    shownEntry_ = record->entryId;
    shownState_ = record->state;

    DropImage();
    if (body.read && !body.view.image.empty() && DecodeImage(body.view.bytes)) {
        // The picture's window text names the image. A kind of "image" gives "Image, 640 x 480
        // pixels", and any other kind K gives "K image, 640 x 480 pixels", using the size after
        // any scaling in DecodeImage.
        const std::u16string name =
            (body.view.image == u"image" ? std::u16string(u"Image") : body.view.image + u" image") + u", " +
            platform::DecimalText(imageWidth_) + u" x " + platform::DecimalText(imageHeight_) + u" pixels";
        SetWindowTextW(picture_, W(name.c_str()));
    }
    SetText(EntryPaneText(entry, body));
    Layout(area_);
    // Repaints even when Layout left the picture's size unchanged.
    if (picture_) InvalidateRect(picture_, nullptr, TRUE);
}

bool DetailsPane::TakeAccelerator(int commandId) {
    // Acts only when the pane's text has the focus. Otherwise it returns false and the window
    // handles the command as usual.
    if (!text_ || !visible_ || GetFocus() != text_) return false;
    if (commandId == IDM_COPY_SELECTED) {
        SendMessageW(text_, WM_COPY, 0, 0);
        return true;
    }
    if (commandId == IDM_SELECT_ALL) {
        SendMessageW(text_, EM_SETSEL, 0, -1);
        return true;
    }
    return false;
}

void DetailsPane::SetText(const std::u16string& text) {
    if (!text_) return;
    const std::wstring edit = EditText(text);
    SetWindowTextW(text_, edit.c_str());
}

// ---------------------------------------------------------------- the picture

void DetailsPane::DropImage() {
    // PaintPicture selects the previous bitmap back after each paint, so image_ is in no DC here
    // and can be deleted.
    if (image_) DeleteObject(image_);
    image_ = nullptr;
    imageWidth_ = imageHeight_ = 0;
    if (picture_ && IsWindow(picture_)) SetWindowTextW(picture_, L"");
}

bool DetailsPane::DecodeImage(const std::vector<unsigned char>& bytes) {
    // The WIC memory stream takes a DWORD size, so larger buffers are refused rather than
    // truncated.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) return false;
    Held<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory.p))))
        return false;
    Held<IWICStream> stream;
    if (FAILED(factory.p->CreateStream(&stream.p)) ||
        FAILED(stream.p->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()))))
        return false;
    Held<IWICBitmapDecoder> decoder;
    if (FAILED(factory.p->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder.p)))
        return false;
    Held<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    // Only the first frame is shown, and an image with zero width or height is refused.
    if (FAILED(decoder.p->GetFrame(0, &frame.p)) || FAILED(frame.p->GetSize(&width, &height)) || !width || !height)
        return false;
    // The image is kept no larger than the pane could show it: a header
    // that claims a huge size costs no more memory than a screen's worth.
    IWICBitmapSource* source = frame.p;
    Held<IWICBitmapScaler> scaler;
    const UINT side = UINT(limits::kPaneImageMaxSide);
    if (width > side || height > side) {
        // The smaller ratio keeps the aspect. With a limit S, a 4000 x 2000 image gets scale
        // S/4000 and becomes S x S/2, each side at least 1.
        const double scale = std::min(double(side) / width, double(side) / height);
        const UINT w = std::max(1u, UINT(width * scale)), h = std::max(1u, UINT(height * scale));
        if (FAILED(factory.p->CreateBitmapScaler(&scaler.p)) ||
            FAILED(scaler.p->Initialize(frame.p, w, h, WICBitmapInterpolationModeFant)))
            return false;
        source = scaler.p;
        width = w;
        height = h;
    }
    Held<IWICFormatConverter> converter;
    // Converts to premultiplied 32-bit BGRA, which matches the byte order and pixel size of the
    // 32-bit BI_RGB DIB made below.
    if (FAILED(factory.p->CreateFormatConverter(&converter.p)) ||
        FAILED(converter.p->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                       WICBitmapPaletteTypeCustom)))
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height);   // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return false;
    }
    // Rows are packed with no padding at 4 bytes per pixel, and the buffer is stride times height.
    const UINT stride = width * 4;
    if (FAILED(converter.p->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
        DeleteObject(bitmap);
        return false;
    }
    // Transparent parts over the window's background (the pixels are premultiplied).
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    const unsigned backRgb[3] = {GetBValue(back), GetGValue(back), GetRValue(back)};
    auto* pixel = static_cast<BYTE*>(bits);
    for (UINT i = 0; i < width * height; ++i, pixel += 4) {
        const unsigned alpha = pixel[3];
        // A premultiplied channel is at most alpha, so channel + back*(255-alpha)/255 stays within
        // 255. Example: alpha 128, channel 100 and background 255 give 100 + 127 = 227. Alpha 0
        // gives the background, and alpha 255 leaves the pixel unchanged.
        for (int c = 0; c < 3; ++c) pixel[c] = BYTE(pixel[c] + backRgb[c] * (255 - alpha) / 255);
        pixel[3] = 255;
    }
    // image_ and its size are set only after every step has succeeded. On failure the pane stays
    // without an image.
    image_ = bitmap;
    imageWidth_ = int(width);
    imageHeight_ = int(height);
    return true;
}

void DetailsPane::PaintPicture(HDC dc, const RECT& client) {
    // Fills the whole client area first, because PictureProc skips WM_ERASEBKGND.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (!image_ || imageWidth_ <= 0 || imageHeight_ <= 0) return;
    const int margin = ScaleForWindow(picture_, kPictureMargin);
    const int roomWidth = client.right - client.left - 2 * margin;
    const int roomHeight = client.bottom - client.top - 2 * margin;
    if (roomWidth <= 0 || roomHeight <= 0) return;
    // At its own size at the window's DPI, smaller when the room is smaller; never stretched wider.
    double scale = double(ScaleForWindow(picture_, 1000)) / 1000.0;
    scale = std::min({scale, double(roomWidth) / imageWidth_, double(roomHeight) / imageHeight_});
    const int w = std::max(1, int(imageWidth_ * scale)), h = std::max(1, int(imageHeight_ * scale));
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ previous = SelectObject(memory, image_);
    SetStretchBltMode(dc, HALFTONE);
    // After setting HALFTONE mode, the brush origin must be reset.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, client.left + margin, client.top + margin, w, h, memory, 0, 0, imageWidth_, imageHeight_, SRCCOPY);
    // Selects the previous bitmap back, so image_ is out of the DC before the DC is deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

LRESULT CALLBACK DetailsPane::PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null before Create stores the pointer, and after the pane or the window is gone.
    auto* pane = reinterpret_cast<DetailsPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_ERASEBKGND:
            return 1;   // WM_PAINT fills it all
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            if (pane) pane->PaintPicture(dc, client);
            else FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            EndPaint(window, &paint);
            return 0;
        }
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
