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

const HeaderRule kHeaderRules[] = {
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

// EqualsIgnoreAsciiCase, kept inline: every pair of every blob is matched
// against the rules, so the call would cost more than the comparison.
inline bool SameHeaderName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (platform::FoldAscii(a[i]) != platform::FoldAscii(b[i])) return false;
    return true;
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

}  // namespace

void CacheEntryDecoder::OnKeyValue(const PlistObject& key, const PlistObject& value) {
    ApplyHeader(key.c_str(), value.c_str());
}

void CacheEntryDecoder::ApplyHeader(const char16_t* name, const char16_t* value) {
    if (!name) return;
    if (!value) value = u"";
    const std::u16string_view nameView(name);   // measured once, not once per rule
    for (const HeaderRule& rule : kHeaderRules) {
        if (!SameHeaderName(nameView, rule.name)) continue;
        switch (rule.target) {
        case Target::Url:
            if (entry.url < 0) entry.url = entry.strings.add(value);
            break;
        case Target::Text:
            entry.*rule.index = entry.strings.add(value);
            break;
        case Target::Time:
            ParseHeaderDate(value, entry.*rule.time);
            break;
        }
        return;
    }
}

bool CacheEntryDecoder::ParseHeaderDate(const char16_t* text, std::int64_t& time) {
    if (!text) return false;
    platform::SystemTime fields;
    std::u16string_view rest(text);
    while (!rest.empty()) {
        std::size_t end = rest.find(u' ');
        if (end == std::u16string_view::npos) end = rest.size();
        if (end > 0) ApplyDateWord(rest.substr(0, end), fields);
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return platform::SystemTimeToStamp(fields, time);
}
