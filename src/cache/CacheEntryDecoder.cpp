#include "cache/CacheEntryDecoder.h"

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
constexpr std::size_t kLongestHeaderName = 16;   // "Content-Encoding"

constexpr char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// What tells header names apart at a glance: the length and the first and
// last characters, folded. Equal names have equal signatures.
constexpr std::uint64_t Signature(std::u16string_view name) {
    if (name.empty()) return 0;
    return std::uint64_t(name.size()) << 32 | std::uint64_t(Fold(name.front())) << 16 | Fold(name.back());
}

struct RuleSignatures {
    std::uint64_t of[kRuleCount] = {};
};
constexpr RuleSignatures MakeRuleSignatures() {
    RuleSignatures signatures;
    for (std::size_t r = 0; r < kRuleCount; ++r) signatures.of[r] = Signature(kHeaderRules[r].name);
    return signatures;
}
constexpr RuleSignatures kRuleSignatures = MakeRuleSignatures();

constexpr bool RuleNamesFit() {
    for (const HeaderRule& rule : kHeaderRules)
        if (rule.name.empty() || rule.name.size() > kLongestHeaderName) return false;
    return true;
}
static_assert(RuleNamesFit(), "kLongestHeaderName bounds every rule name");

// The rule for a header name (without regard to ASCII case); null for none.
// Every key of every dictionary comes here, most of them no header of ours:
// a name is measured only as far as the longest rule name, and characters
// are compared only with a rule of the same signature.
const HeaderRule* FindHeaderRule(const char16_t* name) {
    if (!name) return nullptr;
    std::size_t length = 0;
    while (length <= kLongestHeaderName && name[length]) ++length;
    if (length == 0 || length > kLongestHeaderName) return nullptr;
    const std::u16string_view nameView(name, length);
    const std::uint64_t signature = Signature(nameView);
    for (std::size_t r = 0; r < kRuleCount; ++r) {
        if (kRuleSignatures.of[r] != signature) continue;
        const std::u16string_view ruleName = kHeaderRules[r].name;
        std::size_t i = 1;
        while (i + 1 < length && Fold(nameView[i]) == Fold(ruleName[i])) ++i;
        if (i + 1 >= length) return &kHeaderRules[r];
    }
    return nullptr;
}

// Whether an ASCII key of `count` bytes can name a header rule. Its text is
// the bytes up to the first zero byte, widened unchanged; a key with a byte
// above ASCII goes through the code page and is taken as a possible match.
bool AsciiKeyMayNameRule(const unsigned char* bytes, std::size_t count) {
    std::size_t length = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] & 0x80) return true;
        if (bytes[i] == 0 && length == count) length = i;
    }
    if (length == 0 || length > kLongestHeaderName) return false;
    for (const HeaderRule& rule : kHeaderRules) {
        if (rule.name.size() != length) continue;
        std::size_t i = 0;
        while (i < length && Fold(bytes[i]) == Fold(rule.name[i])) ++i;
        if (i == length) return true;
    }
    return false;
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
    case 3:
        for (int m = 0; m < 12; ++m)
            if (platform::EqualsIgnoreAsciiCase(word, kMonths[m])) time.month = std::uint16_t(m + 1);
        return;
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

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
unsigned TwoDigits(const char16_t* p) { return unsigned(p[0] - u'0') * 10 + unsigned(p[1] - u'0'); }

// The form nearly every server sends, "Sun, 06 Nov 1994 08:49:37 GMT", read
// in place. For a text of exactly that shape (letters, digits, separators
// and "GMT" where the example has them) the fields are those the
// word-by-word reading gives: the weekday word holds no number, the others
// are read under the same range checks. False, with `time` untouched, for
// any other text.
bool ReadFixedDate(std::u16string_view text, platform::SystemTime& time) {
    static const char16_t kShape[] = u"aaa, 00 aaa 0000 00:00:00 GMT";   // 'a' letters, '0' digits, the rest as is
    if (text.size() != sizeof kShape / sizeof kShape[0] - 1) return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t want = kShape[at];
        const char16_t c = text[at];
        const bool fits = want == u'a' ? IsAsciiLetter(c) : want == u'0' ? IsAsciiDigit(c) : c == want;
        if (!fits) return false;
    }
    const unsigned day = TwoDigits(&text[5]);
    if (day >= 1 && day <= 31) time.day = std::uint16_t(day);
    for (int m = 0; m < 12; ++m)
        if (Fold(text[8]) == kMonths[m][0] && Fold(text[9]) == kMonths[m][1] && Fold(text[10]) == kMonths[m][2])
            time.month = std::uint16_t(m + 1);
    const unsigned year = TwoDigits(&text[12]) * 100 + TwoDigits(&text[14]);
    if (year >= 1900 && year <= 2200) time.year = std::uint16_t(year);
    time.hour = std::uint16_t(TwoDigits(&text[17]));
    time.minute = std::uint16_t(TwoDigits(&text[20]));
    time.second = std::uint16_t(TwoDigits(&text[23]));
    return true;
}

}  // namespace

void CacheEntryDecoder::OnKeyValue(const PlistObject& key, const PlistObject& value) {
    ApplyHeader(key.c_str(), value.c_str());
}

bool CacheEntryDecoder::WantsPair(const PlistObject& key) {
    // A key's text is empty for every kind but the strings, and an empty
    // name is no header. ApplyHeader decides on the text of what is wanted,
    // so a key that may match is wanted.
    switch (key.kind) {
    case kPlistAsciiString:
        return key.raw && AsciiKeyMayNameRule(key.raw, key.count);
    case kPlistUnicodeString:
        return key.raw && key.count > 0;
    default:
        return false;
    }
}

void CacheEntryDecoder::ApplyHeader(const char16_t* name, const char16_t* value) {
    const HeaderRule* rule = FindHeaderRule(name);
    if (!rule) return;
    if (!value) value = u"";
    switch (rule->target) {
    case Target::Url:
        if (entry.url < 0) entry.url = entry.strings.add(value);
        break;
    case Target::Text:
        entry.*rule->index = entry.strings.add(value);
        break;
    case Target::Time:
        ParseHeaderDate(value, entry.*rule->time);
        break;
    }
}

bool CacheEntryDecoder::ParseHeaderDate(const char16_t* text, std::int64_t& time) {
    if (!text) return false;
    platform::SystemTime fields;
    std::u16string_view rest(text);
    if (ReadFixedDate(rest, fields)) return platform::SystemTimeToStamp(fields, time);
    while (!rest.empty()) {
        std::size_t end = rest.find(u' ');
        if (end == std::u16string_view::npos) end = rest.size();
        if (end > 0) ApplyDateWord(rest.substr(0, end), fields);
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return platform::SystemTimeToStamp(fields, time);
}
