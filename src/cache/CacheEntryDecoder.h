#pragma once
// The property-list reader that fills one CacheEntry: it is fed the request
// blob and then the response blob of one row and sorts every dictionary pair
// into the entry by key name. Because the request comes first, the URL is
// the request's first "_CFURLString" and every other header value of the
// response replaces the request's.

#include <cstdint>

#include "cache/CacheEntry.h"
#include "cache/PlistReader.h"

class CacheEntryDecoder : public PlistReader {
public:
    // Only the pair events fill the entry, and they read the texts they keep
    // straight from the blob: the walk carries no payloads.
    CacheEntryDecoder() {
        walkPayloads = false;
        reportObjects = false;
        pairPayloads = false;
    }

    // Sorts the pair into the entry as ApplyHeader does with the key's and
    // the value's text (a value that is no string is the empty text); a key
    // whose header WantsPair already found is not matched again.
    void OnKeyValue(const PlistObject& key, const PlistObject& value) override;
    // Only the pairs whose key may name a header of the entry, judged on the
    // key's bytes.
    bool WantsPair(const PlistObject& key) override;
    // Copies the texts the walk found into the entry. A subclass that
    // overrides it calls it.
    void OnDocumentEnd() override;

    // Sorts one header into the entry. Keys compare without regard to ASCII
    // case; an unknown key is ignored. The first "_CFURLString" stays; other
    // texts replace earlier ones; "Date", "Expires" and "Last-Modified" are
    // decoded into their times, a text that does not decode changing nothing.
    void ApplyHeader(const char16_t* name, const char16_t* value);

    // Decodes an HTTP date of the form "Sun, 06 Nov 1994 08:49:37 GMT" (read
    // as UTC) by its words: a 4-character word in 1900-2200 is the year, a
    // month name of 3 letters the month, a 2-character word in 1-31 the day,
    // any other word with ':' hour:minute:second. Writes `time` only when the
    // result is a valid date and time; returns whether it did.
    static bool ParseHeaderDate(const char16_t* text, std::int64_t& time);

    CacheEntry entry;

private:
    // The value a walk last found for a text field (the first for the URL):
    // the string object's kind, count and payload, where it lies in the blob.
    struct FoundText {
        std::uint16_t kind;
        std::uint16_t count;
        const unsigned char* raw;
    };

    // Sorts a value into the entry by the header rule of that index: the
    // text of the string object `object`, or `text` when there is no object.
    // The text of an object is not copied yet: it is kept where it lies as
    // the field's found text (found_), and OnDocumentEnd copies the texts
    // that stay, once each however many pairs named them.
    void ApplyRule(int ruleIndex, const PlistObject* object, const char16_t* text);
    // Adds the text of `found` (a value that is no string is the empty
    // text), or `text` when there is none, to the entry's pool, up to its
    // first zero character.
    std::int32_t AddText(const FoundText* found, const char16_t* text);

    static constexpr int kRules = 11;   // the header rules, see the table in the source
    FoundText found_[kRules] = {};
    std::uint16_t foundRules_ = 0;   // bit r: found_[r] holds what the walk found
    PlistObject foundObject_;        // scratch: a found text as ReadText reads it

    // The rule WantsPair found for the key it was last asked about (-1:
    // none or not known), and that key, so that its pairs need no second match.
    const PlistObject* wantedKey_ = nullptr;
    const unsigned char* wantedKeyBytes_ = nullptr;
    int wantedRule_ = -1;
    WideBuffer text_;   // scratch: a key's or value's text, when it is needed whole
};
