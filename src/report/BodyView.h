#pragma once
// How the details pane shows a cached body: inflated when its
// Content-Encoding says gzip or deflate, then as text when it reads as UTF-8
// (else as Latin-1 when it looks like text), otherwise as a hex dump; and
// whether it is an image the window can draw. A body comes from the web:
// every step is bounded (at most a given number of bytes is inflated) and
// nothing of it is ever taken for anything but bytes to show.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class BodyShape : std::uint8_t {
    Empty,   // no bytes
    Text,    // shown as text (textCoding says how it was read)
    Hex,     // shown as a hex dump
};

struct BodyView {
    // The bytes shown: the body as stored, or inflated when `inflated`.
    std::vector<unsigned char> bytes;
    BodyShape shape = BodyShape::Empty;
    const char16_t* textCoding = u"";   // "UTF-8" or "Latin-1" for Text
    bool inflated = false;              // bytes were inflated from the stored body
    // bytes hold only the start of the body: the stored body was read cut,
    // or inflating it would give more than the limit.
    bool cut = false;
    // What became of the Content-Encoding, e.g. "gzip, inflated to 1 234 bytes";
    // empty when the body has none (or "identity").
    std::u16string encodingNote;
    // An image the system's decoder may draw: "PNG", "JPEG", "GIF", "BMP" by
    // their signature, or "image" for another image/* type; empty for none.
    std::u16string image;
};

// What inflating a body gave.
enum class InflateOutcome : std::uint8_t {
    Done,     // the whole stream was inflated
    Cut,      // the output reached the limit, or the input ended inside the stream: `out` holds the start
    Failed,   // the bytes are no such stream (out is empty)
};

// Inflates `size` bytes at `data` as a gzip stream (`gzip`, one or more
// members) or as a deflate stream (zlib-wrapped, or raw as some servers send
// it), into `out`, at most `maxBytes` of output.
InflateOutcome InflateBody(const unsigned char* data, std::size_t size, bool gzip, std::uint64_t maxBytes,
                           std::vector<unsigned char>& out);

// The image format of the bytes by their signature: "PNG", "JPEG", "GIF",
// "BMP"; null when none of them. A body of such a signature is shown in hex.
const char16_t* SniffImageFormat(const unsigned char* data, std::size_t size);

// The view of a body. `stored`: the start of the body as stored (all of it
// unless `storedCut`); `contentEncoding` and `mimeType` as the response says;
// at most `maxBytes` are inflated.
BodyView ViewBody(std::vector<unsigned char> stored, bool storedCut, std::u16string_view contentEncoding,
                  std::u16string_view mimeType, std::uint64_t maxBytes);

// The body as the pane's text: the text itself with its line breaks as "\n"
// (a CR LF or a lone CR is one line break) and every other control
// character, a lone surrogate and the characters that reorder or break a
// line escaped (EscapeControls); or the hex dump (HexDump); empty for Empty.
std::u16string BodyText(const BodyView& view);

// Untrusted text made safe to show on its line: C0 and C1 control
// characters, DEL, lone surrogate halves, the line and paragraph separators
// and the bidirectional controls are written as "\x1B" (below U+0100) or
// "\u202E"; with `keepLineBreaks`, tab and "\n" stay as they are.
std::u16string EscapeControls(std::u16string_view text, bool keepLineBreaks = false);

// A hex dump, 16 bytes a line: the offset (8 hex digits), the bytes in hex,
// and the printable ASCII of each byte ('.' for any other), lines ending in "\n".
std::u16string HexDump(const unsigned char* data, std::size_t size);
