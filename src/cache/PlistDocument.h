#pragma once
// Random access to one binary property list: its objects by number, a
// collection's elements by position and a dictionary's values by key. The
// request and response objects of a cache entry keep their fields at fixed
// positions of an array (cache/EntryDetails.h), which the event walk of
// PlistReader cannot say; this reads exactly the objects asked for.
//
// It reads the caller's bytes where they lie (they must stay unchanged while
// the document is used) and never outside them: every object, length and
// reference is checked against the blob through the rules of PlistFormat.h.
// What a hostile blob can make it do is bounded by a budget of work: every
// object read costs its header and payload bytes, and the budget is
// limits::kPlistWorkPerByte units per blob byte plus an allowance. Once it
// is spent, every further read fails, so a blob that names one large string
// from thousands of places costs no more than the budget.
//
// The text of a string object: UTF-16 strings as they are; a string of the
// ASCII kind with bytes above 127 (which the format does not allow) gets
// each byte as the character of that number (Latin-1), the same on every
// system.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cache/PlistFormat.h"

class PlistDocument {
public:
    // One object: its kind (a PlistKind; kNone for no object), its count
    // (bytes, characters, elements or pairs, as PlistFormat.h counts them) and
    // where its payload (or a collection's references) lies in the blob.
    struct Node {
        static constexpr std::uint8_t kNone = 0xFF;
        std::uint8_t kind = kNone;
        std::uint8_t info = 0;                // the marker's low nibble
        std::uint32_t count = 0;
        const unsigned char* payload = nullptr;
        bool valid() const { return kind != kNone; }
    };

    // Takes the `length` bytes at `bytes` as a blob: false (and every read
    // fails) when it is shorter than header and trailer, lacks the "bplist"
    // header or its trailer's widths cannot be read.
    bool Open(const void* bytes, std::uint32_t length);

    // The top object the trailer names.
    Node Top();
    // Object number `ref`; an invalid node when it names none or the budget
    // is spent.
    Node Object(std::uint32_t ref);
    // Element `index` of an array or set; for a dictionary, its key `index`
    // (KeyAt) or value (ValueAt). Invalid for anything else or out of range.
    Node ElementAt(const Node& array, std::uint32_t index);
    Node KeyAt(const Node& dictionary, std::uint32_t index);
    Node ValueAt(const Node& dictionary, std::uint32_t index);
    // The value under the first key of `dictionary` whose text is `key`
    // exactly; invalid when there is none.
    Node Find(const Node& dictionary, std::u16string_view key);

    // Whether `node` is a string, and its text (empty for any other kind).
    static bool IsText(const Node& node) {
        return node.kind == kPlistAsciiString || node.kind == kPlistUnicodeString;
    }
    std::u16string Text(const Node& node);
    // The value of an integer (signed, up to 8 bytes; the 16-byte form gives
    // its low 8 bytes), false for any other kind.
    static bool Integer(const Node& node, std::int64_t& value);
    // The value of a real or date (4 or 8 bytes), or of an integer; false for
    // any other kind.
    static bool Number(const Node& node, double& value);
    // The bytes of a data object (empty for any other kind).
    static std::vector<unsigned char> Bytes(const Node& node);
    // How many payload bytes a node of this kind and count holds.
    static std::uint64_t PayloadBytes(const Node& node);

    // Whether the budget of work has run out (a read then failed for it).
    bool budgetSpent() const { return workLeft_ < 0; }

private:
    bool Spend(std::uint64_t units);
    std::uint32_t Reference(const Node& collection, std::uint32_t index) const;

    const unsigned char* blob_ = nullptr;
    std::uint32_t length_ = 0;
    plist::Trailer trailer_{};
    std::uint32_t topRef_ = 0;
    std::int64_t workLeft_ = -1;
};
