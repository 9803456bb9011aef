/*
 * Reads objects of a binary property list in place over the caller's bytes. Open checks the header
 * and trailer and sets the work budget; Object is the one place where an object's offset, marker,
 * extended length and payload bounds are checked and paid for. ElementAt, KeyAt, ValueAt, Find and
 * Top all reach objects through Object. Once Spend takes the budget below zero, every later Object
 * call returns an invalid node until Open succeeds again.
 */
#include "cache/PlistDocument.h"

#include <cstring>

#include "Limits.h"

namespace {

// The cost of looking at an object beyond its payload: its marker, length
// and offset-table entry.
constexpr std::uint64_t kObjectWork = 16;

}  // namespace

bool PlistDocument::Open(const void* bytes, std::uint32_t length) {
    // State is cleared first, so a failed Open leaves a null blob and a negative budget, and every
    // read fails.
    blob_ = nullptr;
    length_ = 0;
    workLeft_ = -1;
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (!b || length < plist::kSmallestBlob || std::memcmp(b, "bplist", 6) != 0) return false;
    trailer_ = plist::ReadTrailer(b + length - plist::kTrailerBytes);
    if (!plist::IsFieldWidth(trailer_.offsetWidth) || !plist::IsFieldWidth(trailer_.referenceWidth)) return false;
    // The top reference is the trailer's 8-byte field at bytes 16 to 23; a value held at 2^32 - 1
    // makes LookUpOffset report it outside the blob.
    topRef_ = plist::HoldTo32Bits(plist::BigEndian(b + length - plist::kTrailerBytes + 16, 8));
    blob_ = b;
    length_ = length;
    workLeft_ = std::int64_t(length) * limits::kPlistWorkPerByte + limits::kPlistWorkAllowance;
    return true;
}

bool PlistDocument::Spend(std::uint64_t units) {
    if (workLeft_ < 0) return false;
    // Each charge is capped at INT64_MAX / 2, so subtracting it from a non-negative budget cannot
    // overflow.
    workLeft_ -= std::int64_t(units > std::uint64_t(INT64_MAX / 2) ? INT64_MAX / 2 : units);
    return workLeft_ >= 0;
}

std::uint64_t PlistDocument::PayloadBytes(const Node& node) {
    // The marker byte is rebuilt from the kind alone to find units per count. A UTF-16 string of
    // count 5 gives 10, and a dictionary of 3 pairs gives 6, a count of references rather than
    // bytes.
    return plist::PayloadUnits(plist::ReadMarker(std::uint8_t(node.kind << 4)), node.count);
}

PlistDocument::Node PlistDocument::Top() { return Object(topRef_); }

PlistDocument::Node PlistDocument::Object(std::uint32_t ref) {
    Node node;
    // The header charge is taken before the lookup, so references to nothing still drain the
    // budget.
    if (!blob_ || !Spend(kObjectWork)) return node;
    const plist::OffsetEntry entry =
        plist::LookUpOffset(blob_, length_, trailer_.tableOffset, trailer_.offsetWidth, ref);
    // This keeps the marker byte itself inside the blob.
    if (entry.fault != plist::OffsetFault::kNone || entry.offset >= length_) return node;
    const std::uint32_t at = entry.offset;
    const plist::Marker& marker = plist::ReadMarker(blob_[at]);
    std::uint64_t payloadAt = std::uint64_t(at) + 1;
    std::uint32_t count = marker.count;
    if (marker.extendedLength) {
        // Only the usual form: an integer object right after the marker.
        const std::uint64_t end = plist::ReadIntegerLength(blob_, length_, payloadAt, count);
        // A length in any form other than a held integer object rejects the object.
        if (end == 0) return node;
        payloadAt = end;
    }
    std::uint64_t bytes = plist::PayloadUnits(marker, count);
    // Reference units become bytes here: 3 pairs with 2-byte references span 3 * 2 * 2 = 12 bytes.
    if (marker.collection) bytes *= trailer_.referenceWidth;
    // The payload must lie wholly inside the blob.
    if (payloadAt + bytes > length_) return node;
    // A collection's references are not charged here; each element pays when it is fetched through
    // Object.
    if (!marker.collection && !Spend(bytes)) return node;
    node.kind = marker.kind;
    node.info = std::uint8_t(blob_[at] & 0x0F);
    node.count = count;
    node.payload = blob_ + payloadAt;
    return node;
}

std::uint32_t PlistDocument::Reference(const Node& collection, std::uint32_t index) const {
    // No bounds check is made here: callers check the index against the count, and Object has
    // already checked that all references lie in the blob.
    return plist::ReadReference(collection.payload, trailer_.referenceWidth, index);
}

PlistDocument::Node PlistDocument::ElementAt(const Node& array, std::uint32_t index) {
    if ((array.kind != kPlistArray && array.kind != kPlistSet) || index >= array.count) return Node();
    return Object(Reference(array, index));
}

PlistDocument::Node PlistDocument::KeyAt(const Node& dictionary, std::uint32_t index) {
    if (dictionary.kind != kPlistDictionary || index >= dictionary.count) return Node();
    return Object(Reference(dictionary, index));
}

PlistDocument::Node PlistDocument::ValueAt(const Node& dictionary, std::uint32_t index) {
    if (dictionary.kind != kPlistDictionary || index >= dictionary.count) return Node();
    // Values follow all keys, so with 3 pairs, value 1 is reference 3 + 1 = 4.
    return Object(Reference(dictionary, dictionary.count + index));
}

PlistDocument::Node PlistDocument::Find(const Node& dictionary, std::u16string_view key) {
    if (dictionary.kind != kPlistDictionary) return Node();
    for (std::uint32_t i = 0; i < dictionary.count; ++i) {
        const Node k = KeyAt(dictionary, i);
        // Once the budget is spent, every further KeyAt would fail, so the search ends early.
        if (budgetSpent()) break;
        if (IsText(k) && k.count == key.size() && Text(k) == key) return ValueAt(dictionary, i);
    }
    return Node();
}

std::u16string PlistDocument::Text(const Node& node) {
    std::u16string text;
    if (node.kind == kPlistAsciiString) {
        // Each unsigned byte is widened to the character of its own number.
        text.assign(node.payload, node.payload + node.count);
    } else if (node.kind == kPlistUnicodeString) {
        text.resize(node.count);
        for (std::uint32_t i = 0; i < node.count; ++i)
            text[i] = char16_t(node.payload[2 * i] << 8 | node.payload[2 * i + 1]);
    }
    return text;
}

bool PlistDocument::Integer(const Node& node, std::int64_t& value) {
    if (node.kind != kPlistInteger) return false;
    const unsigned width = node.count;
    if (width == 16) {
        // Only bytes 8 to 15, the low half, are read.
        value = std::int64_t(plist::BigEndian(node.payload + 8, 8));
        return true;
    }
    // Only widths 1, 2, 4 and 8 pass here.
    if (width < 1 || width > 8) return false;
    std::uint64_t v = plist::BigEndian(node.payload, width);
    // Integers of fewer than 8 bytes are unsigned in the format.
    value = std::int64_t(v);
    return true;
}

bool PlistDocument::Number(const Node& node, double& value) {
    if (node.kind == kPlistInteger) {
        std::int64_t i = 0;
        if (!Integer(node, i)) return false;
        value = double(i);
        return true;
    }
    if (node.kind != kPlistReal && node.kind != kPlistDate) return false;
    if (node.count == 8) {
        const std::uint64_t bits = plist::BigEndian(node.payload, 8);
        // The big-endian bits are reinterpreted as the double they encode; dates are read the same
        // way.
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    if (node.count == 4) {
        const std::uint32_t bits = std::uint32_t(plist::BigEndian(node.payload, 4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        value = f;
        return true;
    }
    return false;
}

std::vector<unsigned char> PlistDocument::Bytes(const Node& node) {
    if (node.kind != kPlistData) return {};
    // The payload is copied out, so the vector outlives the blob.
    return std::vector<unsigned char>(node.payload, node.payload + node.count);
}
