#include "report/BodyView.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "platform/Text.h"

namespace {

constexpr std::size_t kInflateChunkBytes = 16 * 1024;

bool IsGzipMagic(const unsigned char* data, std::size_t size) {
    return size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

// A zlib header: deflate with a window of at most 32 KiB and a valid check.
bool IsZlibHeader(const unsigned char* data, std::size_t size) {
    return size >= 2 && (data[0] & 0x0F) == 8 && (data[0] >> 4) <= 7 && ((data[0] << 8) | data[1]) % 31 == 0;
}

// One inflate run with zlib's `windowBits`; `members` goes on after the end
// of a gzip member when another one follows.
InflateOutcome Inflate(const unsigned char* data, std::size_t size, int windowBits, bool members,
                       std::uint64_t maxBytes, std::vector<unsigned char>& out) {
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return InflateOutcome::Failed;
    std::size_t fed = 0;   // bytes handed to zlib so far
    auto feed = [&] {
        const std::size_t part = std::min<std::size_t>(size - fed, UINT_MAX);
        zs.next_in = const_cast<Bytef*>(data + fed);   // zlib's interface is not const
        zs.avail_in = uInt(part);
        fed += part;
    };
    feed();
    unsigned char chunk[kInflateChunkBytes];
    InflateOutcome outcome = InflateOutcome::Failed;
    for (;;) {
        if (zs.avail_in == 0 && fed < size) feed();
        zs.next_out = chunk;
        zs.avail_out = uInt(sizeof chunk);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - zs.avail_out;
        const std::uint64_t room = maxBytes - std::min<std::uint64_t>(maxBytes, out.size());
        out.insert(out.end(), chunk, chunk + std::size_t(std::min<std::uint64_t>(produced, room)));
        if (produced > room) {
            outcome = InflateOutcome::Cut;   // more than the limit
            break;
        }
        if (rc == Z_STREAM_END) {
            const std::size_t left = zs.avail_in + (size - fed);
            const unsigned char* next = data + (size - left);
            if (members && IsGzipMagic(next, left) && inflateReset(&zs) == Z_OK) continue;
            outcome = InflateOutcome::Done;   // what follows the stream is not shown
            break;
        }
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && fed == size) {
            outcome = InflateOutcome::Cut;   // the input ends inside the stream
            break;
        }
        // Damaged data, a dictionary asked for, no memory: what came before stands.
        outcome = out.empty() ? InflateOutcome::Failed : InflateOutcome::Cut;
        break;
    }
    inflateEnd(&zs);
    if (outcome == InflateOutcome::Failed) out.clear();
    return outcome;
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

// A byte that is a control character in text other than tab, line feed,
// form feed and carriage return.
bool IsControlByte(unsigned char b) { return (b < 0x20 && b != 9 && b != 10 && b != 12 && b != 13) || b == 0x7F; }

// The bytes as UTF-8 into `text`; false when they are not UTF-8 (overlong
// forms, surrogates and values above U+10FFFF included). With `cutEnd`, a
// sequence that the end of the bytes cuts short is left out.
bool DecodeUtf8(const unsigned char* s, std::size_t n, bool cutEnd, std::u16string& text) {
    text.clear();
    text.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            text.push_back(b);
            ++i;
            continue;
        }
        std::size_t need;
        char32_t c, min;
        if ((b & 0xE0) == 0xC0) { need = 1; c = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { need = 2; c = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { need = 3; c = b & 0x07; min = 0x10000; }
        else return false;
        if (n - i <= need) {
            // The bytes end inside the sequence: the cut of a body read in part.
            for (std::size_t j = i + 1; j < n; ++j)
                if ((s[j] & 0xC0) != 0x80) return false;
            return cutEnd;
        }
        for (std::size_t j = 1; j <= need; ++j) {
            if ((s[i + j] & 0xC0) != 0x80) return false;
            c = (c << 6) | (s[i + j] & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c >= 0x10000) {
            c -= 0x10000;
            text.push_back(char16_t(0xD800 + (c >> 10)));
            text.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            text.push_back(char16_t(c));
        }
        i += need + 1;
    }
    return true;
}

// Text has no NUL and at most one control character in a hundred bytes;
// for Latin-1 the C1 range counts as control characters.
bool LooksLikeText(const unsigned char* s, std::size_t n, bool latin1) {
    std::size_t controls = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] == 0) return false;
        if (IsControlByte(s[i]) || (latin1 && s[i] >= 0x80 && s[i] <= 0x9F)) ++controls;
    }
    return controls * 100 <= n;
}

bool NeedsEscape(char16_t c, bool keepLineBreaks) {
    if (c < 0x20) return !(keepLineBreaks && (c == u'\t' || c == u'\n'));
    if (c >= 0x7F && c <= 0x9F) return true;
    // Characters that break a line or reorder what follows them.
    return c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

void AppendHex(std::u16string& out, unsigned value, int digits) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 15]);
}

}  // namespace

InflateOutcome InflateBody(const unsigned char* data, std::size_t size, bool gzip, std::uint64_t maxBytes,
                           std::vector<unsigned char>& out) {
    out.clear();
    if (!data || size == 0) return InflateOutcome::Failed;
    if (gzip) {
        if (!IsGzipMagic(data, size)) return InflateOutcome::Failed;
        return Inflate(data, size, 15 + 16, true, maxBytes, out);
    }
    // "deflate" is meant as a zlib stream; some servers send a gzip or a raw one.
    if (IsGzipMagic(data, size)) return Inflate(data, size, 15 + 16, true, maxBytes, out);
    if (IsZlibHeader(data, size)) {
        const InflateOutcome wrapped = Inflate(data, size, 15, false, maxBytes, out);
        if (wrapped != InflateOutcome::Failed) return wrapped;
    }
    // Raw deflate has no header to check: bytes that are no stream often
    // inflate a little before zlib notices, so only a stream that reaches
    // its end (or the limit) counts.
    const InflateOutcome raw = Inflate(data, size, -15, false, maxBytes, out);
    if (raw == InflateOutcome::Done || (raw == InflateOutcome::Cut && out.size() >= maxBytes)) return raw;
    out.clear();
    return InflateOutcome::Failed;
}

const char16_t* SniffImageFormat(const unsigned char* d, std::size_t n) {
    if (!d) return nullptr;
    if (n >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G' && d[4] == 0x0D && d[5] == 0x0A &&
        d[6] == 0x1A && d[7] == 0x0A)
        return u"PNG";
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return u"JPEG";
    if (n >= 6 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8' && (d[4] == '7' || d[4] == '9') &&
        d[5] == 'a')
        return u"GIF";
    // "BM", the file's size, then four reserved bytes that are 0 (which no text has).
    if (n >= 14 && d[0] == 'B' && d[1] == 'M' && d[6] == 0 && d[7] == 0 && d[8] == 0 && d[9] == 0) return u"BMP";
    return nullptr;
}

BodyView ViewBody(std::vector<unsigned char> stored, bool storedCut, std::u16string_view contentEncoding,
                  std::u16string_view mimeType, std::uint64_t maxBytes) {
    BodyView view;
    view.cut = storedCut;
    const std::u16string_view encoding = Trim(contentEncoding);
    auto is = [encoding](std::u16string_view name) { return platform::EqualsIgnoreAsciiCase(encoding, name); };
    const bool gzip = is(u"gzip") || is(u"x-gzip");
    if (encoding.empty() || is(u"identity") || stored.empty()) {
        view.bytes = std::move(stored);
    } else if (gzip || is(u"deflate")) {
        std::vector<unsigned char> inflated;
        const InflateOutcome outcome = InflateBody(stored.data(), stored.size(), gzip, maxBytes, inflated);
        const std::u16string name = EscapeControls(Trim(contentEncoding));
        if (outcome == InflateOutcome::Failed) {
            // Caches often keep a body decoded under the header it came with.
            view.encodingNote = name + u": not a " + (gzip ? u"gzip" : u"deflate") + u" stream, shown as stored";
            view.bytes = std::move(stored);
        } else {
            view.inflated = true;
            view.cut = storedCut || outcome == InflateOutcome::Cut;
            view.encodingNote = name + u", inflated from " + platform::DecimalText((long long)stored.size()) +
                                u" stored bytes" + (outcome == InflateOutcome::Cut ? u" (cut)" : u"");
            view.bytes = std::move(inflated);
        }
    } else {
        view.encodingNote = EscapeControls(Trim(contentEncoding)) + u": not inflated, shown as stored";
        view.bytes = std::move(stored);
    }

    const unsigned char* data = view.bytes.data();
    const std::size_t size = view.bytes.size();
    if (const char16_t* format = SniffImageFormat(data, size)) {
        view.image = format;
    } else {
        const std::u16string_view mime = Trim(mimeType);
        if (platform::EqualsIgnoreAsciiCase(mime.substr(0, 6), u"image/")) view.image = u"image";
    }
    if (size == 0) {
        view.shape = BodyShape::Empty;
    } else if (view.image.size() > 0 && view.image != u"image") {
        view.shape = BodyShape::Hex;   // a picture's bytes, whatever they look like
    } else if (std::u16string text; LooksLikeText(data, size, false) && DecodeUtf8(data, size, view.cut, text)) {
        // A cut that leaves only part of one character has no text to show: its bytes are shown.
        view.shape = text.empty() ? BodyShape::Hex : BodyShape::Text;
        if (!text.empty()) view.textCoding = u"UTF-8";
    } else if (LooksLikeText(data, size, true)) {
        view.shape = BodyShape::Text;
        view.textCoding = u"Latin-1";
    } else {
        view.shape = BodyShape::Hex;
    }
    return view;
}

std::u16string EscapeControls(std::u16string_view text, bool keepLineBreaks) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool paired = c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (paired) {
                out.push_back(c);
                out.push_back(text[++i]);
                continue;
            }
        } else if (!NeedsEscape(c, keepLineBreaks)) {
            out.push_back(c);
            continue;
        }
        out += c < 0x100 ? u"\\x" : u"\\u";
        AppendHex(out, c, c < 0x100 ? 2 : 4);
    }
    return out;
}

std::u16string HexDump(const unsigned char* data, std::size_t size) {
    std::u16string out;
    if (!data) return out;
    out.reserve((size / 16 + 1) * 78);
    for (std::size_t line = 0; line < size; line += 16) {
        AppendHex(out, unsigned(line & 0xFFFFFFFFu), 8);
        out += u"  ";
        const std::size_t end = std::min(size, line + 16);
        for (std::size_t i = line; i < line + 16; ++i) {
            if (i == line + 8) out.push_back(u' ');
            if (i < end) {
                AppendHex(out, data[i], 2);
                out.push_back(u' ');
            } else {
                out += u"   ";
            }
        }
        out += u" |";
        for (std::size_t i = line; i < end; ++i)
            out.push_back(data[i] >= 0x20 && data[i] < 0x7F ? char16_t(data[i]) : u'.');
        out += u"|\n";
    }
    return out;
}

std::u16string BodyText(const BodyView& view) {
    const unsigned char* data = view.bytes.data();
    const std::size_t size = view.bytes.size();
    if (view.shape == BodyShape::Empty || size == 0) return {};
    if (view.shape == BodyShape::Hex) return HexDump(data, size);
    std::u16string text;
    if (view.textCoding == std::u16string_view(u"UTF-8")) {
        if (!DecodeUtf8(data, size, view.cut, text)) return HexDump(data, size);
    } else {
        text.assign(data, data + size);   // Latin-1: each byte is its code point
    }
    // One line break for CR LF, CR and LF alike.
    std::u16string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            lines.push_back(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            lines.push_back(text[i]);
        }
    }
    return EscapeControls(lines, true);
}
