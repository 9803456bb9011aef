#pragma once
// The rules of the binary property-list format, each written once. Both ways
// PlistReader reads a blob, object by object and the lean walk that only
// measures, go through these functions, so the two cannot read the same
// bytes differently. Plain functions of bytes, without state or OS headers:
// the ones given a blob and its length check their own bounds, in 64-bit
// arithmetic; the others read only bytes their caller has already taken.
//
// A blob is an 8-byte header, the objects, the offset table (the offset of
// each object by its number) and a 32-byte trailer. An object is a marker
// byte (its kind in the high nibble, `info` in the low one), for some kinds
// an extended length, then its payload: bytes, or for a collection the
// references (object numbers) of its elements.

#include <cstddef>
#include <cstdint>

// The kinds of object: a marker's high nibble.
enum PlistKind : std::uint16_t {
    kPlistSimple = 0x0,      // null, false, true, fill
    kPlistInteger = 0x1,
    kPlistReal = 0x2,
    kPlistDate = 0x3,
    kPlistData = 0x4,
    kPlistAsciiString = 0x5,
    kPlistUnicodeString = 0x6,
    kPlistUid = 0x8,
    kPlistArray = 0xA,
    kPlistSet = 0xC,
    kPlistDictionary = 0xD,
};

namespace plist {

// ---------------------------------------------------------------- layout

constexpr std::uint32_t kHeaderBytes = 8;     // "bplist00"
constexpr std::uint32_t kTrailerBytes = 32;
// Shorter blobs hold no header and trailer and are not read at all.
constexpr std::uint32_t kSmallestBlob = kHeaderBytes + kTrailerBytes;

// The big-endian value of the `width` bytes at `p`; `width` 1 to 8. Widths 1
// and 2 are by far the most common (references and offsets of small blobs)
// and get their own case.
inline std::uint64_t BigEndian(const unsigned char* p, unsigned width) {
    switch (width) {
    case 1:
        return p[0];
    case 2:
        return std::uint64_t(p[0]) << 8 | p[1];
    default: {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
        return v;
    }
    }
}

// Whether references and offset-table entries of `width` bytes are read:
// 1 to 8 bytes. Others name no object.
inline bool IsFieldWidth(unsigned width) {
    return width >= 1 && width <= 8;
}

// `value`, held at 2^32 - 1 when it is above 32 bits: such a value cannot be
// the size of anything in a blob, nor name an object of one.
inline std::uint32_t HoldTo32Bits(std::uint64_t value) {
    return value > UINT32_MAX ? UINT32_MAX : std::uint32_t(value);
}

// The trailer fields the reader uses.
struct Trailer {
    std::uint8_t offsetWidth;      // bytes per offset-table entry
    std::uint8_t referenceWidth;   // bytes per reference inside collections
    std::uint32_t tableOffset;     // where the offset table starts: the low 32 bits of its 8-byte field
};

// The trailer in the kTrailerBytes bytes at `trailer`. Bytes 0-5 are unused,
// 8-23 hold the object count and the top object, which the walk does not need.
inline Trailer ReadTrailer(const unsigned char* trailer) {
    return Trailer{trailer[6], trailer[7], std::uint32_t(BigEndian(trailer + 28, 4))};
}

// ---------------------------------------------------------------- objects

// The info that announces an extended length, for the kinds that take one.
constexpr unsigned kExtendedLengthInfo = 15;

constexpr bool IsCollection(unsigned kind) {
    return kind == kPlistArray || kind == kPlistSet || kind == kPlistDictionary;
}

// Whether an object of `kind` with info kExtendedLengthInfo has its count in
// an extended length after the marker: data, strings and collections.
constexpr bool TakesExtendedLength(unsigned kind) {
    return kind == kPlistData || kind == kPlistAsciiString || kind == kPlistUnicodeString || IsCollection(kind);
}

// The count that the marker of an object of `kind` gives by itself: for a
// number or date its bytes (1 << info), for a UID its bytes (info + 1), for
// data, strings and collections `info` (the count when there is no extended
// length); 0 for null, booleans, fill and the kinds the format leaves
// undefined.
constexpr std::uint32_t MarkerCount(unsigned kind, unsigned info) {
    switch (kind) {
    case kPlistInteger:
    case kPlistReal:
    case kPlistDate:
        return 1u << info;
    case kPlistUid:
        return info + 1;
    case kPlistData:
    case kPlistAsciiString:
    case kPlistUnicodeString:
    case kPlistArray:
    case kPlistSet:
    case kPlistDictionary:
        return info;
    default:
        return 0;
    }
}

// How many payload units follow an object's header per unit of its count:
// bytes, two for each character of a UTF-16 string; for a collection
// references, two for each pair of a dictionary (its keys, then its values).
// 0 for the kinds without payload.
constexpr unsigned UnitsPerCount(unsigned kind) {
    switch (kind) {
    case kPlistUnicodeString:
    case kPlistDictionary:
        return 2;
    case kPlistInteger:
    case kPlistReal:
    case kPlistDate:
    case kPlistData:
    case kPlistAsciiString:
    case kPlistUid:
    case kPlistArray:
    case kPlistSet:
        return 1;
    default:
        return 0;
    }
}

// What a marker byte says about the object it starts.
struct Marker {
    std::uint8_t kind;            // the high nibble: a PlistKind, or a kind the format leaves undefined
    std::uint8_t unitsPerCount;   // UnitsPerCount(kind)
    bool extendedLength;          // the count follows as an extended length (TakesExtendedLength, info 15)
    bool collection;              // the payload is references, not bytes (IsCollection)
    std::uint32_t count;          // MarkerCount(kind, info): the count unless an extended length follows
};

// What `byte` says as a marker: the rules above, for its kind and info.
constexpr Marker DescribeMarker(unsigned byte) {
    const unsigned kind = byte >> 4;
    const unsigned info = byte & 0x0F;
    Marker marker{};
    marker.kind = std::uint8_t(kind);
    marker.unitsPerCount = std::uint8_t(UnitsPerCount(kind));
    marker.extendedLength = info == kExtendedLengthInfo && TakesExtendedLength(kind);
    marker.collection = IsCollection(kind);
    marker.count = MarkerCount(kind, info);
    return marker;
}

// DescribeMarker of every byte, worked out when compiling, so that a marker
// is decoded with one look-up.
struct MarkerTable {
    Marker entries[256];
    constexpr MarkerTable() : entries() {
        for (unsigned byte = 0; byte < 256; ++byte) entries[byte] = DescribeMarker(byte);
    }
};
inline constexpr MarkerTable kMarkerTable{};

inline const Marker& ReadMarker(unsigned char byte) {
    return kMarkerTable.entries[byte];
}

// How many payload units (see UnitsPerCount) follow the header of an object
// with `marker` whose count is `count`, at most 2^32 - 1.
inline std::uint64_t PayloadUnits(const Marker& marker, std::uint64_t count) {
    return count * marker.unitsPerCount;
}

// ---------------------------------------------------------------- extended lengths

// An extended length is the value of an object with 1, 2, 4 or 8 raw bytes.
inline bool IsLengthWidth(std::uint64_t bytes) {
    return bytes == 1 || bytes == 2 || bytes == 4 || bytes == 8;
}

// The length that `width` (IsLengthWidth) raw bytes at `p` give: big-endian,
// 8 bytes held at 2^32 - 1.
inline std::uint32_t LengthValue(const unsigned char* p, unsigned width) {
    return HoldTo32Bits(BigEndian(p, width));
}

// The usual form of an extended length: an integer object of 1, 2, 4 or 8
// bytes (marker 0x10 to 0x13) at offset `at` of the blob of `length` bytes
// at `blob`. When the blob holds all of it (its last byte strictly before
// `length`), stores its LengthValue in `value` and returns the offset just
// behind it. Otherwise returns 0 with `value` unchanged: another object, or
// one the blob does not hold, is for the caller to read its own way.
inline std::uint64_t ReadIntegerLength(const unsigned char* blob, std::uint32_t length, std::uint64_t at,
                                       std::uint32_t& value) {
    if (at + 1 >= length) return 0;
    const Marker& marker = ReadMarker(blob[at]);
    // An integer's count is its byte count, a power of two: up to 8 it is 1, 2, 4 or 8.
    if (marker.kind != kPlistInteger || marker.count > 8) return 0;
    const unsigned width = marker.count;
    const std::uint64_t end = at + 1 + width;
    if (end >= length) return 0;
    value = LengthValue(blob + at + 1, width);
    return end;
}

// ---------------------------------------------------------------- offset table and references

// Why an offset-table lookup found no object.
enum class OffsetFault : std::uint8_t {
    kNone,
    kWidth,      // the entries are 0 or more than 8 bytes wide
    kOutside,    // the entry does not end strictly before the blob's end
    kTooLarge,   // the offset is above 32 bits
    kZero,       // the offset is 0, where the header lies
};

struct OffsetEntry {
    std::uint32_t offset;   // 0 when `fault` is not kNone
    OffsetFault fault;
};

// The offset of object `ref` from the offset table at `tableOffset`, with
// entries `width` bytes wide, of the blob of `length` bytes at `blob`. On
// failure the offset is 0 and `fault` says why.
inline OffsetEntry LookUpOffset(const unsigned char* blob, std::uint32_t length, std::uint32_t tableOffset,
                                unsigned width, std::uint32_t ref) {
    if (!IsFieldWidth(width)) return {0, OffsetFault::kWidth};
    const std::uint64_t entry = std::uint64_t(tableOffset) + std::uint64_t(ref) * width;
    if (entry + width >= length) return {0, OffsetFault::kOutside};
    const std::uint64_t offset = BigEndian(blob + entry, width);
    if (offset == 0 || offset > UINT32_MAX) return {0, offset == 0 ? OffsetFault::kZero : OffsetFault::kTooLarge};
    return {std::uint32_t(offset), OffsetFault::kNone};
}

// Reference `index` of the references of `width` bytes (IsFieldWidth) at
// `refs`, which the caller has taken: big-endian, a value above 32 bits held
// at 2^32 - 1, which names no object.
inline std::uint32_t ReadReference(const unsigned char* refs, unsigned width, std::uint32_t index) {
    if (width == 1) return refs[index];   // the usual width, and never above 32 bits
    return HoldTo32Bits(BigEndian(refs + std::size_t(index) * width, width));
}

}  // namespace plist
