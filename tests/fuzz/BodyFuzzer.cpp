// Feeds arbitrary bytes to the details pane's body view as a cached body:
// the first byte picks the Content-Encoding, the MIME type and whether the
// body was read cut; the rest is the body. Besides the sanitizers' checks,
// inflating never passes its limit, and the text shown holds no control
// character but tab and line feed, and nothing that breaks or reorders a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "report/BodyView.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr std::uint64_t kLimit = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char16_t* const kEncodings[] = {u"", u"gzip", u"deflate", u"x-gzip", u"br", u"identity", u"GZIP ",
                                                 u"\x1B"};
    static const char16_t* const kTypes[] = {u"", u"image/png", u"text/html"};
    const std::uint8_t pick = data[0];
    const char16_t* encoding = kEncodings[pick & 7];
    const char16_t* type = kTypes[(pick >> 3) % 3];
    const bool cut = (pick & 0x80) != 0;
    std::vector<unsigned char> body(data + 1, data + size);
    const BodyView view = ViewBody(body, cut, encoding, type, kLimit);
    Require(view.bytes.size() <= (view.inflated ? kLimit : body.size()));
    Require(!view.inflated || view.encodingNote.size() > 0);
    const std::u16string text = BodyText(view);
    Require((view.shape == BodyShape::Empty) == text.empty());
    for (char16_t c : text) {
        Require(c >= 0x20 || c == u'\t' || c == u'\n');
        Require(!(c >= 0x7F && c <= 0x9F) && c != 0x2028 && c != 0x2029 && !(c >= 0x202A && c <= 0x202E));
    }
    // The inflater alone, both ways, at a small limit.
    std::vector<unsigned char> out;
    for (const bool gzip : {true, false}) {
        const InflateOutcome outcome = InflateBody(body.data(), body.size(), gzip, 4096, out);
        Require(out.size() <= 4096);
        Require(outcome != InflateOutcome::Failed || out.empty());
    }
    return 0;
}
