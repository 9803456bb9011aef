/*
 * Applies the text rules. PlainRunEnd finds the first character a rule may change, and Piece
 * decides what that character becomes. AppendRuled, which cuts at a room limit, and WriteRuled,
 * which writes to the output uncut, alternate between copying a plain run and copying one piece.
 * The exported functions map a runtime TextRule onto the matching template. Stops and the vector
 * test in PlainRunEnd must flag the same characters for each rule, or the fast scan and the tail
 * scan would stop at different places.
 */
#include "report/ValueText.h"

#include <cstring>

namespace {

// High halves are D800–DBFF and low halves DC00–DFFF; together they form the single range checked
// here.
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Whether the scan of `rule` stops at `c`: every character the rule may
// replace (and a few it keeps, such as the tab of Line, which the slow path
// then copies). Surrogates stop every rule: a pair is kept, a lone one replaced.
template <TextRule R>
bool Stops(char16_t c) {
    // Tested before any rule, so every rule hands surrogates to Piece to be paired or replaced.
    if (IsSurrogate(c)) return true;
    if constexpr (R == TextRule::Comma) return c == u'"' || c == u',' || c == u'\r' || c == u'\n';
    // The tab (0x09) also stops the scan; for Line, Piece copies it back unchanged.
    if constexpr (R == TextRule::Line || R == TextRule::TabLine) return c < 0x20 || c == 0x7F;
    if constexpr (R == TextRule::Html) return c == u'<' || c == u'>' || c == u'"' || c == u'&' || c == u'\n';
    if constexpr (R == TextRule::Xml)
        return c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'&' || c >= 0xFFFE;
    return false;
}

// Where the run of characters from `from` on that `rule` writes as they are
// ends. Eight at a time where the compiler has vector types (GCC and Clang,
// on every target they build this for), then one at a time.
template <TextRule R>
std::size_t PlainRunEnd(std::u16string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__GNUC__)
    // Sixteen bytes hold eight 16-bit lanes.
    typedef std::uint16_t Units __attribute__((vector_size(16)));
    while (i + 8 <= text.size()) {
        Units u;
        // memcpy loads eight units without needing the view's data to be 16-byte aligned.
        std::memcpy(&u, text.data() + i, sizeof u);
        // Lane subtraction wraps modulo 65536, so one unsigned compare catches D800–DFFF. For
        // example, 0xDC00−0xD800 = 0x400, which is below 0x800; 0x0041−0xD800 wraps to 0x2841,
        // which is not.
        auto hits = (u - std::uint16_t(0xD800)) < std::uint16_t(0x800);   // surrogates
        if constexpr (R == TextRule::Comma) hits |= (u == u'"') | (u == u',') | (u == u'\r') | (u == u'\n');
        if constexpr (R == TextRule::Line || R == TextRule::TabLine) hits |= (u < 0x20) | (u == 0x7F);
        if constexpr (R == TextRule::Html)
            hits |= (u == u'<') | (u == u'>') | (u == u'"') | (u == u'&') | (u == u'\n');
        if constexpr (R == TextRule::Xml)
            hits |= (u < 0x20) | (u == u'<') | (u == u'>') | (u == u'"') | (u == u'&') | (u >= 0xFFFE);
        // A hit lane is all ones and a miss is zero, so the two 64-bit words are nonzero exactly
        // when some lane hit. The block is then left unadvanced for the scalar loop to find the
        // exact unit.
        std::uint64_t lanes[2];
        std::memcpy(lanes, &hits, sizeof lanes);
        if (lanes[0] | lanes[1]) break;
        i += 8;
    }
#endif
    while (i < text.size() && !Stops<R>(text[i])) ++i;
    return i;
}

// The control pictures of U+0000..U+001F, and of DEL.
constexpr char16_t kControlPictures[] = u"\u2400\u2401\u2402\u2403\u2404\u2405\u2406\u2407"
                                        u"\u2408\u2409\u240A\u240B\u240C\u240D\u240E\u240F"
                                        u"\u2410\u2411\u2412\u2413\u2414\u2415\u2416\u2417"
                                        u"\u2418\u2419\u241A\u241B\u241C\u241D\u241E\u241F";
constexpr std::u16string_view kDeletePicture = u"\u2421";
constexpr std::u16string_view kReplacementCharacter = u"\uFFFD";

std::u16string_view ControlPicture(char16_t c) { return std::u16string_view(kControlPictures + c, 1); }

// What `rule` writes for the character at `i`, where its scan stopped;
// `taken` receives how many characters of `text` that is (2 for a pair).
template <TextRule R>
std::u16string_view Piece(std::u16string_view text, std::size_t i, std::size_t& taken) {
    taken = 1;
    const char16_t c = text[i];
    if (IsSurrogate(c)) {
        // Only a high half directly followed by a low half is kept. A lone low half, or a high
        // half at the end or before anything else, becomes U+FFFD.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            taken = 2;
            return text.substr(i, 2);
        }
        return kReplacementCharacter;
    }
    if constexpr (R == TextRule::Comma) {
        // Only the quote changes; a comma, CR or LF stops the scan but is copied as is, because
        // the cell writer quotes such cells.
        if (c == u'"') return u"\"\"";
    }
    if constexpr (R == TextRule::Line || R == TextRule::TabLine) {
        if (c == 0x7F) return kDeletePicture;
        // Line copies the tab unchanged, while TabLine turns it into U+2409.
        if (c < 0x20 && (c != u'\t' || R == TextRule::TabLine)) return ControlPicture(c);
    }
    if constexpr (R == TextRule::Html || R == TextRule::Xml) {
        switch (c) {
            case u'<': return u"&lt;";
            case u'>': return u"&gt;";
            case u'"': return u"&quot;";
            case u'&': return u"&amp;";
            // In Html a CR never stops the scan, so it stays inside a plain run.
            case u'\n': return R == TextRule::Html ? u"<br>" : u"&#10;";
            default: break;
        }
    }
    if constexpr (R == TextRule::Xml) {
        // Checked before the control-picture test, so a CR becomes &#13; and never U+240D.
        if (c == u'\r') return u"&#13;";
        if (c < 0x20 && c != u'\t') return ControlPicture(c);
        if (c >= 0xFFFE) return kReplacementCharacter;
    }
    // Characters that stop the scan but need no change, such as Line's tab or Comma's comma, are
    // copied as they are.
    return text.substr(i, 1);
}

template <TextRule R>
std::size_t AppendRuled(std::u16string& out, std::u16string_view text, std::size_t room) {
    // used counts characters appended against room; the return value counts characters of text
    // consumed, which differ once a replacement is longer than its source.
    std::size_t used = 0;
    for (std::size_t i = 0;;) {
        const std::size_t runStart = i;
        i = PlainRunEnd<R>(text, i);
        // A plain run holds no surrogate: it can be cut anywhere.
        const std::size_t run = i - runStart;
        // Example: room 5, used 0 and a plain run of 8 appends 5 and returns runStart+5; a plain
        // run holds no surrogate, so any cut is whole.
        if (run > room - used) {
            out.append(text.data() + runStart, room - used);
            return runStart + (room - used);
        }
        out.append(text.data() + runStart, run);
        used += run;
        if (i == text.size()) return i;
        std::size_t taken = 1;
        const std::u16string_view piece = Piece<R>(text, i, taken);
        // A piece that does not fit whole is dropped and i excludes it. Example: room 10, used 7,
        // "&quot;" needs 6, so the call stops. Once used reaches room, the next run or piece
        // always returns.
        if (piece.size() > room - used) return i;
        out.append(piece);
        used += piece.size();
        i += taken;
    }
}

template <TextRule R>
void WriteRuled(ReportOutput& output, std::u16string_view text) {
    for (std::size_t i = 0;;) {
        const std::size_t runStart = i;
        i = PlainRunEnd<R>(text, i);
        output.AppendUtf16Le(text.substr(runStart, i - runStart));
        if (i == text.size()) return;
        std::size_t taken = 1;
        output.AppendUtf16Le(Piece<R>(text, i, taken));
        i += taken;
    }
}

}  // namespace

std::size_t AppendRuledText(std::u16string& out, std::u16string_view text, TextRule rule, std::size_t room) {
    switch (rule) {
        case TextRule::Comma: return AppendRuled<TextRule::Comma>(out, text, room);
        case TextRule::Line: return AppendRuled<TextRule::Line>(out, text, room);
        case TextRule::TabLine: return AppendRuled<TextRule::TabLine>(out, text, room);
        case TextRule::Html: return AppendRuled<TextRule::Html>(out, text, room);
        case TextRule::Xml: return AppendRuled<TextRule::Xml>(out, text, room);
    }
    // Returned only for a value outside the listed rules.
    return 0;
}

void WriteRuledText(ReportOutput& output, std::u16string_view text, TextRule rule) {
    switch (rule) {
        case TextRule::Comma: WriteRuled<TextRule::Comma>(output, text); break;
        case TextRule::Line: WriteRuled<TextRule::Line>(output, text); break;
        case TextRule::TabLine: WriteRuled<TextRule::TabLine>(output, text); break;
        case TextRule::Html: WriteRuled<TextRule::Html>(output, text); break;
        case TextRule::Xml: WriteRuled<TextRule::Xml>(output, text); break;
    }
}

std::size_t PlainLength(std::u16string_view text, TextRule rule) {
    switch (rule) {
        case TextRule::Comma: return PlainRunEnd<TextRule::Comma>(text, 0);
        case TextRule::Line: return PlainRunEnd<TextRule::Line>(text, 0);
        case TextRule::TabLine: return PlainRunEnd<TextRule::TabLine>(text, 0);
        case TextRule::Html: return PlainRunEnd<TextRule::Html>(text, 0);
        case TextRule::Xml: return PlainRunEnd<TextRule::Xml>(text, 0);
    }
    return 0;
}

std::size_t WholeCharacters(std::u16string_view text, std::size_t room) {
    if (text.size() <= room) return text.size();
    // Example: room 3 with a high half at text[2] and a low half at text[3] gives 2, so the pair
    // is not split. This is checked only when the text is longer than room.
    if (room > 0 && IsHighSurrogate(text[room - 1]) && IsLowSurrogate(text[room])) return room - 1;
    return room;
}

bool BeginsLikeAFormula(std::u16string_view text) {
    if (text.empty()) return false;
    switch (text[0]) {
        // A tab or CR counts too, because some spreadsheets skip it before reading the formula.
        case u'=': case u'+': case u'-': case u'@': case u'\t': case u'\r': return true;
        default: return false;
    }
}

bool IsCharsetToken(std::u16string_view charset) {
    if (charset.empty()) return false;
    for (char16_t c : charset) {
        const bool letterOrDigit = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        // A space, a quote or an angle bracket fails the token, as does an empty string.
        if (!letterOrDigit && c != u'-' && c != u'_' && c != u'.' && c != u':') return false;
    }
    return true;
}
