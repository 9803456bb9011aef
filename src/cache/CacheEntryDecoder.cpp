#include "cache/CacheEntryDecoder.h"

#include <cstring>
#include <string_view>

#include "Limits.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace {

enum class Target { Url, Text, Time };

struct HeaderRule {
    std::u16string_view name;
    Target target;
    std::int32_t CacheEntry::*index;      // text fields
    std::int64_t CacheEntry::*time;       // time fields
};

constexpr HeaderRule kHeaderRules[] = {
    {u"_CFURLString", Target::Url, &CacheEntry::url, nullptr},
    {u"Server", Target::Text, &CacheEntry::server, nullptr},
    {u"Content-Type", Target::Text, &CacheEntry::contentType, nullptr},
    {u"Content-Length", Target::Text, &CacheEntry::contentLength, nullptr},
    {u"Content-Encoding", Target::Text, &CacheEntry::contentEncoding, nullptr},
    {u"Referer", Target::Text, &CacheEntry::referer, nullptr},
    {u"Etag", Target::Text, &CacheEntry::etag, nullptr},
    {u"Cache-Control", Target::Text, &CacheEntry::cacheControl, nullptr},
    {u"Date", Target::Time, nullptr, &CacheEntry::serverTime},
    {u"Expires", Target::Time, nullptr, &CacheEntry::expiresTime},
    {u"Last-Modified", Target::Time, nullptr, &CacheEntry::lastModifiedTime},
};

constexpr std::size_t kRuleCount = sizeof kHeaderRules / sizeof kHeaderRules[0];
static_assert(kRuleCount == 11, "CacheEntryDecoder::kRules counts the header rules");
static_assert(kRuleCount <= 16, "CacheEntryDecoder::foundRules_ holds a bit per header rule");
constexpr std::size_t kLongestHeaderName = 16;   // "Content-Encoding"

constexpr char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// The rules by the length of their names; no more than two share a length.
struct RulesByLength {
    std::int8_t rule[kLongestHeaderName + 1][2] = {};
};
constexpr RulesByLength MakeRulesByLength() {
    RulesByLength table;
    for (auto& slots : table.rule) slots[0] = slots[1] = -1;
    for (std::size_t r = 0; r < kRuleCount; ++r) {
        const std::size_t length = kHeaderRules[r].name.size();
        if (length == 0 || length > kLongestHeaderName) throw "a rule name outside 1..kLongestHeaderName";
        std::int8_t* slots = table.rule[length];
        if (slots[1] >= 0) throw "more than two rule names of one length";
        slots[slots[0] >= 0 ? 1 : 0] = std::int8_t(r);
    }
    return table;
}
constexpr RulesByLength kRulesByLength = MakeRulesByLength();

// The ASCII bytes some rule name starts with, in either case.
struct RuleInitials {
    bool starts[128] = {};
};
constexpr RuleInitials MakeRuleInitials() {
    RuleInitials initials;
    for (const HeaderRule& rule : kHeaderRules) {
        const char16_t c = Fold(rule.name[0]);
        initials.starts[c] = true;
        if (c >= u'a' && c <= u'z') initials.starts[c - 32] = true;
    }
    return initials;
}
constexpr RuleInitials kRuleInitials = MakeRuleInitials();

// The index of the rule named by the `length` characters of `name` (compared
// without regard to ASCII case); -1 for none.
template <typename Char>
int MatchRule(const Char* name, std::size_t length) {
    if (length == 0 || length > kLongestHeaderName) return -1;
    for (const std::int8_t r : kRulesByLength.rule[length]) {
        if (r < 0) break;
        const std::u16string_view ruleName = kHeaderRules[r].name;
        std::size_t i = 0;
        while (i < length && Fold(char16_t(name[i])) == Fold(ruleName[i])) ++i;
        if (i == length) return r;
    }
    return -1;
}

// The rule for a header name; -1 for none. A name is measured only as far
// as the longest rule name.
int FindHeaderRule(const char16_t* name) {
    if (!name) return -1;
    std::size_t length = 0;
    while (length <= kLongestHeaderName && name[length]) ++length;
    return MatchRule(name, length);
}

// Eight bytes as a word, the first in the lowest bits, whatever the host's order.
inline std::uint64_t LowFirstWord(const unsigned char* p) {
    std::uint64_t w = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&w, p, sizeof w);
#else
    for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
#endif
    return w;
}
constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
// Whether one of the eight bytes of `w` is zero.
constexpr bool HasZeroByte(std::uint64_t w) { return ((w - kEachByte) & ~w & kHighBits) != 0; }
// The lowest `n` bytes of a word (n <= 8).
constexpr std::uint64_t LowBytes(std::size_t n) { return n >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * n)) - 1; }

// Every rule name as two words of its lower-case bytes, with 0x20 marked
// where a letter stands: a key byte ORed with that mark equals the
// lower-case letter exactly when it is that letter in either case.
struct RuleWords {
    std::uint64_t lower[kRuleCount][2] = {};
    std::uint64_t letters[kRuleCount][2] = {};
};
constexpr RuleWords MakeRuleWords() {
    RuleWords words;
    for (std::size_t r = 0; r < kRuleCount; ++r) {
        const std::u16string_view name = kHeaderRules[r].name;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char16_t c = Fold(name[i]);
            words.lower[r][i / 8] |= std::uint64_t(c) << (8 * (i % 8));
            if (c >= u'a' && c <= u'z') words.letters[r][i / 8] |= std::uint64_t(0x20) << (8 * (i % 8));
        }
    }
    return words;
}
constexpr RuleWords kRuleWords = MakeRuleWords();

// How many of the `count` bytes at `bytes` come before the first zero byte
// (all of them when none is zero), and in `beyondAscii` whether any of the
// `count` is above ASCII; eight bytes at a time, without a library call (a
// row has about ten such texts).
std::size_t AsciiTextLength(const unsigned char* bytes, std::size_t count, bool& beyondAscii) {
    std::uint64_t seen = 0;
    std::size_t length = count;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::uint64_t w = LowFirstWord(bytes + i);
        seen |= w;
        if (length == count && HasZeroByte(w)) {
            std::size_t k = 0;
            while (bytes[i + k] != 0) ++k;   // the word holds a zero byte
            length = i + k;
        }
    }
    for (; i < count; ++i) {
        seen |= bytes[i];
        if (bytes[i] == 0 && length == count) length = i;
    }
    beyondAscii = (seen & kHighBits) != 0;
    return length;
}

enum class WordMatch { Found, None, BeyondAscii, HasZero };

// Matches a key of `count` (1 to 16) bytes, 16 of which can be read, eight
// bytes at a time. HasZero when a zero byte cuts its text short (the caller
// measures it then), BeyondAscii when a byte is above ASCII.
WordMatch MatchRuleByWords(const unsigned char* bytes, std::size_t count, int& rule) {
    const std::uint64_t keep0 = LowBytes(count);
    const std::uint64_t keep1 = count > 8 ? LowBytes(count - 8) : 0;
    const std::uint64_t k0 = LowFirstWord(bytes) & keep0;
    const std::uint64_t k1 = LowFirstWord(bytes + 8) & keep1;
    if ((k0 | k1) & kHighBits) return WordMatch::BeyondAscii;
    // A zero byte among the key's own: the bytes beyond it are made 1 first.
    const std::uint64_t z0 = k0 | (~keep0 & kEachByte);
    const std::uint64_t z1 = k1 | (~keep1 & kEachByte);
    if (HasZeroByte(z0) || HasZeroByte(z1)) return WordMatch::HasZero;
    for (const std::int8_t r : kRulesByLength.rule[count]) {
        if (r < 0) break;
        if ((k0 | kRuleWords.letters[r][0]) == kRuleWords.lower[r][0] &&
            (k1 | kRuleWords.letters[r][1]) == kRuleWords.lower[r][1]) {
            rule = r;
            return WordMatch::Found;
        }
    }
    return WordMatch::None;
}

// What an ASCII key of `count` bytes names, judged on its bytes: its text is
// the bytes up to the first zero byte, widened unchanged, so the first
// kLongestHeaderName + 1 bytes decide. A byte above ASCII among them leaves
// the text to the code page: then the key may name a rule (true) but `rule`
// stays -1. Otherwise the result is whether `rule` was set. `readable`: the
// bytes that may be read from `bytes` on.
bool AsciiKeyMayNameRule(const unsigned char* bytes, std::size_t count, std::size_t readable, int& rule) {
    rule = -1;
    // Most keys are told apart by their first byte alone, most others by
    // comparing words.
    if (count == 0) return false;
    if (!(bytes[0] & 0x80) && !kRuleInitials.starts[bytes[0]]) return false;
    if (count <= kLongestHeaderName && readable >= 16) {
        switch (MatchRuleByWords(bytes, count, rule)) {
        case WordMatch::Found: return true;
        case WordMatch::None: return false;
        case WordMatch::BeyondAscii: return true;
        case WordMatch::HasZero: break;
        }
    }
    const std::size_t look = count < kLongestHeaderName + 1 ? count : kLongestHeaderName + 1;
    std::size_t length = look;
    for (std::size_t i = 0; i < look; ++i) {
        if (bytes[i] & 0x80) return true;
        if (bytes[i] == 0) {
            length = i;
            break;
        }
    }
    rule = MatchRule(bytes, length);
    return rule >= 0;
}

const char16_t* const kMonths[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                   u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

// The leading decimal value of `text`, read as the C library's atoi reads it
// (white space, an optional sign, digits), cut to 16 bits unsigned as the
// broken-down time's fields hold it.
std::uint16_t LeadingDecimal(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    std::uint32_t value = 0;   // only the low 16 bits matter, so wrapping is harmless
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i] - u'0');
    if (negative) value = 0u - value;
    return std::uint16_t(value);
}

void ApplyDateWord(std::u16string_view word, platform::SystemTime& time) {
    if (word.size() > std::size_t(limits::kHeaderDateWordChars)) word = word.substr(0, limits::kHeaderDateWordChars);
    switch (word.size()) {
    case 4: {
        std::uint16_t year = LeadingDecimal(word);
        if (year >= 1900 && year <= 2200) time.year = year;
        return;
    }
    case 3: {
        const char16_t a = Fold(word[0]), b = Fold(word[1]), c = Fold(word[2]);
        for (int m = 0; m < 12; ++m)
            if (a == kMonths[m][0] && b == kMonths[m][1] && c == kMonths[m][2]) time.month = std::uint16_t(m + 1);
        return;
    }
    case 2: {
        std::uint16_t day = LeadingDecimal(word);
        if (day >= 1 && day <= 31) time.day = day;
        return;
    }
    default:
        break;
    }
    if (word.find(u':') == std::u16string_view::npos) return;
    std::uint16_t* fields[] = {&time.hour, &time.minute, &time.second};
    int part = 0;
    std::size_t start = 0;
    while (start <= word.size() && part < 3) {
        std::size_t end = word.find(u':', start);
        if (end == std::u16string_view::npos) end = word.size();
        if (end > start) *fields[part++] = LeadingDecimal(word.substr(start, end - start));
        start = end + 1;
    }
}

template <typename Char>
unsigned TwoDigits(const Char* p) {
    return unsigned(p[0] - '0') * 10 + unsigned(p[1] - '0');
}

// The form nearly every server sends, "Sun, 06 Nov 1994 08:49:37 GMT", read
// in place, from its characters or (for an ASCII string object) its bytes.
// For a text of exactly that shape (letters, digits, separators and "GMT"
// where the example has them) the fields are those the word-by-word reading
// gives: the weekday word holds no number, the others are read under the
// same range checks. False, with `time` untouched, for any other text.
template <typename Char>
bool ReadFixedDate(const Char* t, std::size_t size, platform::SystemTime& time) {
    if (size != 29) return false;
    // Every position is checked, without a branch for each: a date is read
    // three times per row.
    auto letter = [t](std::size_t i) { return unsigned((unsigned(t[i]) | 0x20) - 'a') < 26u; };
    auto digit = [t](std::size_t i) { return unsigned(unsigned(t[i]) - '0') < 10u; };
    auto is = [t](std::size_t i, char c) { return unsigned(t[i]) == unsigned(c); };
    const bool shape = letter(0) & letter(1) & letter(2) & is(3, ',') & is(4, ' ') & digit(5) & digit(6) &
                       is(7, ' ') & letter(8) & letter(9) & letter(10) & is(11, ' ') & digit(12) & digit(13) &
                       digit(14) & digit(15) & is(16, ' ') & digit(17) & digit(18) & is(19, ':') & digit(20) &
                       digit(21) & is(22, ':') & digit(23) & digit(24) & is(25, ' ') & is(26, 'G') & is(27, 'M') &
                       is(28, 'T');
    if (!shape) return false;
    const unsigned day = TwoDigits(t + 5);
    if (day >= 1 && day <= 31) time.day = std::uint16_t(day);
    const char16_t month[3] = {Fold(char16_t(t[8])), Fold(char16_t(t[9])), Fold(char16_t(t[10]))};
    for (int m = 0; m < 12; ++m)
        if (month[0] == kMonths[m][0] && month[1] == kMonths[m][1] && month[2] == kMonths[m][2])
            time.month = std::uint16_t(m + 1);
    const unsigned year = TwoDigits(t + 12) * 100 + TwoDigits(t + 14);
    if (year >= 1900 && year <= 2200) time.year = std::uint16_t(year);
    time.hour = std::uint16_t(TwoDigits(t + 17));
    time.minute = std::uint16_t(TwoDigits(t + 20));
    time.second = std::uint16_t(TwoDigits(t + 23));
    return true;
}

}  // namespace

void CacheEntryDecoder::OnKeyValue(const PlistObject& key, const PlistObject& value) {
    // The rule WantsPair found for this very key saves matching its name again.
    int rule = wantedRule_;
    if (&key != wantedKey_ || !key.raw || key.raw != wantedKeyBytes_ || rule < 0) {
        ReadText(key, text_);
        rule = FindHeaderRule(text_.c_str());
    }
    if (rule >= 0) ApplyRule(rule, &value, nullptr);
}

bool CacheEntryDecoder::WantsPair(const PlistObject& key) {
    // A key's text is empty for every kind but the strings, and an empty
    // name is no header. ApplyHeader decides on the text of what is wanted,
    // so a key that may match is wanted.
    wantedKey_ = &key;
    wantedKeyBytes_ = key.raw;
    wantedRule_ = -1;
    switch (key.kind) {
    case kPlistAsciiString:
        return key.raw &&
               AsciiKeyMayNameRule(key.raw, key.count, std::size_t(blob_ + length - key.raw), wantedRule_);
    case kPlistUnicodeString:
        return key.raw && key.count > 0;
    default:
        return false;
    }
}

void CacheEntryDecoder::ApplyHeader(const char16_t* name, const char16_t* value) {
    const int rule = FindHeaderRule(name);
    if (rule >= 0) ApplyRule(rule, nullptr, value);
}

std::int32_t CacheEntryDecoder::AddText(const FoundText* found, const char16_t* text) {
    if (!found) return entry.strings.add(text ? text : u"");
    if (found->kind == kPlistAsciiString && found->raw) {
        // ASCII bytes are their own text: widened straight into the pool.
        bool beyondAscii = false;
        const std::size_t n = AsciiTextLength(found->raw, found->count, beyondAscii);
        if (!beyondAscii) return entry.strings.addAscii(found->raw, std::int32_t(n));
    }
    // ReadText reads only these three of the object.
    foundObject_.kind = found->kind;
    foundObject_.count = found->count;
    foundObject_.raw = found->raw;
    ReadText(foundObject_, text_);
    return entry.strings.add(text_.c_str());
}

void CacheEntryDecoder::OnDocumentEnd() {
    unsigned rules = foundRules_;
    foundRules_ = 0;
    for (std::size_t r = 0; rules != 0; ++r, rules >>= 1) {
        if (!(rules & 1)) continue;
        std::int32_t CacheEntry::*index = kHeaderRules[r].index;
        if (kHeaderRules[r].target == Target::Text || entry.*index < 0) entry.*index = AddText(&found_[r], nullptr);
    }
    foundObject_.raw = nullptr;   // the blob is not ours to keep
}

void CacheEntryDecoder::ApplyRule(int ruleIndex, const PlistObject* object, const char16_t* text) {
    const HeaderRule& rule = kHeaderRules[ruleIndex];
    const unsigned bit = 1u << ruleIndex;
    switch (rule.target) {
    case Target::Url:
        if (entry.url >= 0) break;
        if (!object) {
            entry.url = AddText(nullptr, text);
        } else if (!(foundRules_ & bit)) {
            found_[ruleIndex] = FoundText{object->kind, object->count, object->raw};
            foundRules_ |= bit;
        }
        break;
    case Target::Text:
        if (object) {
            found_[ruleIndex] = FoundText{object->kind, object->count, object->raw};
            foundRules_ |= bit;
        } else {
            foundRules_ &= ~bit;   // a text given later replaces what a walk found
            entry.*rule.index = AddText(nullptr, text);
        }
        break;
    case Target::Time:
        if (object && object->kind == kPlistAsciiString && object->raw) {
            // A date of the usual form is all ASCII: read from its bytes.
            platform::SystemTime fields;
            if (ReadFixedDate(object->raw, object->count, fields)) {
                platform::SystemTimeToStamp(fields, entry.*rule.time);
                break;
            }
        }
        if (object) {
            Spend(std::uint64_t(object->count) * limits::kHeaderDateWorkPerChar);
            ReadText(*object, text_);
            text = text_.c_str();
        }
        ParseHeaderDate(text ? text : u"", entry.*rule.time);
        break;
    }
}

bool CacheEntryDecoder::ParseHeaderDate(const char16_t* text, std::int64_t& time) {
    if (!text) return false;
    platform::SystemTime fields;
    std::u16string_view rest(text);
    if (ReadFixedDate(rest.data(), rest.size(), fields)) return platform::SystemTimeToStamp(fields, time);
    while (!rest.empty()) {
        std::size_t end = rest.find(u' ');
        if (end == std::u16string_view::npos) end = rest.size();
        if (end > 0) ApplyDateWord(rest.substr(0, end), fields);
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return platform::SystemTimeToStamp(fields, time);
}
