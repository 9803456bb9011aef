#include "cache/PlistReader.h"

#include <cstring>
#include <vector>

#include "Limits.h"
#include "platform/Files.h"

namespace {

// The lean walk measures an object only at nesting 0, where an extended
// length in its usual form is always read.
static_assert(limits::kPlistLengthNesting > 0, "ReadSpan reads extended lengths without counting nesting");

// Whether a data or string object of `count` bytes or characters is longer
// than the reader reads: it is left empty and its payload is not taken.
inline bool IsLongPayload(std::uint64_t count) {
    return count >= limits::kPlistMaxPayload;
}

// Widens `n` bytes to UTF-16 units; returns whether any byte is above ASCII.
// Written over local pointers so that the loop can run on whole vectors.
inline bool WidenBytes(const unsigned char* __restrict in, char16_t* __restrict out, std::size_t n) {
    unsigned char seen = 0;
    for (std::size_t i = 0; i < n; ++i) seen |= in[i];
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
    return (seen & 0x80) != 0;
}

// Whether an object of `kind` points at its payload in `raw`: numbers,
// dates, data and strings (not a UID).
inline bool HasRawPayload(unsigned kind) {
    return kind >= kPlistInteger && kind <= kPlistUnicodeString;
}

// The references of a collection as read into its object.
struct ListedRefs {
    const std::int32_t* items;
    std::uint32_t operator[](std::uint32_t i) const { return std::uint32_t(items[i]); }
};

// The references of a collection where they lie in the blob.
struct BlobRefs {
    const unsigned char* bytes;
    unsigned width;
    std::uint32_t operator[](std::uint32_t i) const { return plist::ReadReference(bytes, width, i); }
};

}  // namespace

void PlistReader::OnObject(const PlistObject&) {}
void PlistReader::OnDocumentEnd() {}
void PlistReader::OnKeyValue(const PlistObject&, const PlistObject&) {}
void PlistReader::OnDictionaryBegin() {}
void PlistReader::OnDictionaryEnd() {}
bool PlistReader::WantsPair(const PlistObject&) { return true; }

bool PlistReader::LoadFile(const char16_t* path) {
    if (!path) return false;
    std::vector<unsigned char> file;
    if (!platform::ReadWholeFile(path, file) || file.empty()) return false;
    if (file.size() > UINT32_MAX) return false;
    return LoadBytes(file.data(), std::uint32_t(file.size()));
}

bool PlistReader::LoadBytes(const void* bytes, std::uint32_t byteCount) {
    if (!bytes || byteCount == 0) return false;
    if (byteCount < plist::kSmallestBlob) {
        checksFired = kCheckShortBlob;
        return false;
    }
    if (!data.allocate(byteCount)) {
        blob_ = nullptr;
        length = 0;
        return false;
    }
    std::memcpy(data.bytes, bytes, byteCount);
    blob_ = data.bytes;
    length = byteCount;
    return WalkLoadedBlob();
}

bool PlistReader::WalkInPlace(const void* bytes, std::uint32_t byteCount) {
    if (!bytes || byteCount == 0) return false;
    if (byteCount < plist::kSmallestBlob) {
        checksFired = kCheckShortBlob;
        return false;
    }
    data.release();
    blob_ = static_cast<const unsigned char*>(bytes);
    length = byteCount;
    const bool walked = WalkLoadedBlob();
    blob_ = nullptr;   // the caller's bytes are not ours to keep
    length = 0;
    return walked;
}

const unsigned char* PlistReader::take(std::uint64_t n) {
    std::uint64_t end = std::uint64_t(position) + n;
    const unsigned char* p = (end < length) ? blob_ + position : nullptr;
    position = end > UINT32_MAX ? UINT32_MAX : std::uint32_t(end);
    if (!p) checksFired |= kCheckShortTake;
    return p;
}

void PlistReader::NoteOffsetFault(plist::OffsetFault fault) {
    switch (fault) {
    case plist::OffsetFault::kWidth:
    case plist::OffsetFault::kTooLarge:
        checksFired |= kCheckOffsetWidth;
        break;
    case plist::OffsetFault::kOutside:
    case plist::OffsetFault::kZero:
        checksFired |= kCheckRefOutside;
        break;
    case plist::OffsetFault::kNone:
        break;
    }
}

std::uint64_t PlistReader::ReadLengthObject(int nesting) {
    PlistObject lengthObject;
    ReadObject(lengthObject, nesting + 1);
    const std::uint32_t width = lengthObject.bytes.size;
    if (!plist::IsLengthWidth(width)) {
        checksFired |= kCheckLengthObject;
        return 0;
    }
    return plist::LengthValue(lengthObject.bytes.bytes, width);
}

inline std::uint64_t PlistReader::ReadLength(int nesting) {
    if (nesting >= limits::kPlistLengthNesting) {
        checksFired |= kCheckNesting;
        return 0;
    }
    std::uint32_t value;
    if (const std::uint64_t end = plist::ReadIntegerLength(blob_, length, position, value)) {
        position = std::uint32_t(end);
        return value;
    }
    return ReadLengthObject(nesting);
}

void PlistReader::ReadReferences(PlistObject& object, std::uint64_t refCount) {
    const unsigned width = objectRefSize;
    const std::uint64_t byteCount = refCount * width;
    if (!plist::IsFieldWidth(width)) {
        checksFired |= kCheckRefWidth;
        take(byteCount);
        return;
    }
    const unsigned char* p = take(byteCount);
    if (!p) return;
    const BlobRefs read{p, width};
    // The bytes are there, so refCount is bounded by the blob: grow once and
    // fill in place. When that storage cannot be had, append one by one and
    // keep what fits, as before.
    IntList& refs = object.refs;
    const std::int64_t lastIndex = std::int64_t(refs.count) + std::int64_t(refCount) - 1;
    if (refCount > 0 && GrowStorage(refs.items, refs.capacity, refs.growthStep, lastIndex)) {
        std::int32_t* out = refs.items + refs.count;
        for (std::uint32_t i = 0; i < refCount; ++i) out[i] = std::int32_t(read[i]);
        refs.count += std::int32_t(refCount);
        return;
    }
    for (std::uint32_t i = 0; i < refCount; ++i)
        if (!object.refs.append(std::int32_t(read[i]))) return;
}

void PlistReader::ReadObject(PlistObject& object, int nesting, bool payload) {
    object.reset();
    const unsigned char* markerByte = take(1);
    const plist::Marker& marker = plist::ReadMarker(markerByte ? *markerByte : 0);
    object.kind = marker.kind;
    const std::uint64_t count = marker.extendedLength ? ReadLength(nesting) : marker.count;
    const std::uint64_t units = plist::PayloadUnits(marker, count);

    switch (marker.kind) {
    case kPlistInteger:
    case kPlistReal:
    case kPlistDate:
        // A number or date the blob does not hold keeps count 0.
        if (const unsigned char* p = take(units)) {
            object.count = std::uint16_t(count);
            object.raw = p;
        }
        break;
    case kPlistData:
    case kPlistAsciiString:
    case kPlistUnicodeString:
        if (IsLongPayload(count)) {
            // Left empty and unconsumed: the walk goes on at the first payload byte.
            checksFired |= kCheckLongPayload;
            break;
        }
        object.count = std::uint16_t(count);
        object.raw = take(units);
        break;
    case kPlistUid:
        object.count = std::uint16_t(count);
        take(units);
        break;
    case kPlistArray:
    case kPlistSet:
    case kPlistDictionary:
        object.count = std::uint16_t(count);
        ReadReferences(object, units);
        break;
    default:
        break;
    }
    if (payload) LoadPayload(object);
}

void PlistReader::LoadPayload(PlistObject& object) {
    const unsigned char* p = object.raw;
    if (!p) return;
    const std::uint32_t n = object.count;
    switch (object.kind) {
    case kPlistInteger:
    case kPlistReal:
    case kPlistDate:
    case kPlistData:
        if (n > 0 && object.bytes.allocate(n)) std::memcpy(object.bytes.bytes, p, n);
        break;
    case kPlistAsciiString:
    case kPlistUnicodeString:
        ReadText(object, object.text);
        break;
    default:
        break;
    }
}

void PlistReader::ReadText(const PlistObject& object, WideBuffer& out) {
    if (out.text) out.text[0] = 0;
    out.storedLength = 0;
    const unsigned char* p = object.raw;
    if (!p) return;
    const std::uint32_t n = object.count;
    if (object.kind == kPlistAsciiString) {
        if (n == 0 || !out.reserve(std::int32_t(n))) return;
        // Every ANSI code page holds ASCII unchanged: widen directly, and
        // convert through the code page only when a byte is not ASCII.
        const bool beyondAscii = WidenBytes(p, out.text, n);
        out.text[n] = 0;
        out.storedLength = std::int32_t(n);
        if (beyondAscii) out.AssignMultiByte(reinterpret_cast<const char*>(p), std::int32_t(n));
    } else if (object.kind == kPlistUnicodeString) {
        if (!out.reserve(std::int32_t(n))) return;
        char16_t* text = out.text;
        for (std::uint32_t i = 0; i < n; ++i) text[i] = char16_t((p[2 * i] << 8) | p[2 * i + 1]);
        text[n] = 0;
        out.storedLength = std::int32_t(n);
    }
}

// Nearly every object of a blob has its count in its marker or in an integer
// object after it. Such an object at `at`, when the blob holds all of it, is
// measured here in one step, by the same rules as ReadObject: the position
// and (no) checks ReadObject would give.
inline bool PlistReader::ReadSpan(std::uint32_t at, Span& span) const {
    if (std::uint64_t(at) + 1 >= length) return false;
    const plist::Marker& marker = plist::ReadMarker(blob_[at]);
    std::uint64_t payloadAt = std::uint64_t(at) + 1;
    std::uint32_t count = marker.count;
    if (marker.extendedLength) {
        payloadAt = plist::ReadIntegerLength(blob_, length, payloadAt, count);
        if (payloadAt == 0 || (!marker.collection && IsLongPayload(count))) return false;
    }
    const std::uint64_t units = plist::PayloadUnits(marker, count);
    std::uint64_t bytes = units;
    if (marker.collection) {
        if (!plist::IsFieldWidth(objectRefSize)) return false;
        bytes = units * objectRefSize;
    }
    const std::uint64_t end = payloadAt + bytes;
    if (end >= length) return false;
    span.kind = marker.kind;
    span.collection = marker.collection;
    span.count = count;
    span.payload = blob_ + payloadAt;
    span.end = std::uint32_t(end);
    return true;
}

inline void PlistReader::FillObject(PlistObject& object, const Span& span) {
    object.reset();
    object.kind = std::uint16_t(span.kind);
    object.count = std::uint16_t(span.count);
    object.raw = HasRawPayload(span.kind) ? span.payload : nullptr;
}

bool PlistReader::ReadSimpleObject(std::uint32_t at, PlistObject& object) {
    Span span;
    if (!ReadSpan(at, span) || span.collection) return false;
    FillObject(object, span);
    position = span.end;
    return true;
}

inline bool PlistReader::Follow(unsigned references) {
    if (workLeft_ <= 0) {
        checksFired |= kCheckWorkBudget;
        return false;
    }
    Charge(std::uint64_t(references) * referenceWork_);
    return true;
}

void PlistReader::ReadReferenced(std::uint32_t offset, PlistObject& object, bool payload) {
    position = offset;
    ReadObject(object, 0, payload);
    // A take past the end still advances `position`: only the bytes the
    // blob holds are counted. A collection's references, each copied into
    // its list, cost one more unit each.
    const std::uint64_t consumed = std::uint64_t(position) - offset;
    const std::uint64_t available = offset < length ? length - offset : 0;
    Charge((consumed < available ? consumed : available) + std::uint64_t(object.refs.count));
}

inline void PlistReader::Report(const PlistObject& key, const PlistObject& value) {
    Charge(limits::kPlistWorkPerEvent);
    OnKeyValue(key, value);
}

// An object read by reference is measured in one step when ReadSpan can
// (its work is the bytes it spans, as ReadReferenced counts it); the object
// is filled only for an event, and a collection that an event hands over is
// read by ReadReferenced so that it carries its references.
template <typename Refs>
bool PlistReader::ReportElements(const Refs& refs, std::uint32_t count, const PlistObject& key, bool wanted) {
    PlistObject& element = element_;
    const bool payload = wanted && pairPayloads;
    for (std::uint32_t e = 0; e < count; ++e) {
        if (!Follow(1)) return false;
        const std::uint32_t offset = ResolveOffset(refs[e]);
        if (offset == 0) continue;
        Span span;
        if (ReadSpan(offset, span) && !(wanted && span.collection)) {
            Charge(span.end - offset);
            if (!wanted) continue;
            FillObject(element, span);
            if (payload) LoadPayload(element);
        } else {
            ReadReferenced(offset, element, payload);
        }
        if (wanted) Report(key, element);
    }
    return true;
}

template <typename Refs>
void PlistReader::ReportPairs(const Refs& refs, std::uint32_t pairs) {
    OnDictionaryBegin();
    const std::uint32_t saved = position;
    PlistObject& key = key_;
    PlistObject& value = value_;
    for (std::uint32_t i = 0; i < pairs; ++i) {
        if (!Follow(2)) break;
        const std::uint32_t keyOffset = ResolveOffset(refs[i]);
        const std::uint32_t valueOffset = ResolveOffset(refs[pairs + i]);
        if (keyOffset == 0 || valueOffset == 0) continue;
        Span span;
        if (ReadSpan(keyOffset, span) && !span.collection) {
            Charge(span.end - keyOffset);
            FillObject(key, span);
        } else {
            ReadReferenced(keyOffset, key, false);
        }
        const bool wanted = WantsPair(key);
        const bool payload = wanted && pairPayloads;
        if (payload) LoadPayload(key);

        // Measured in one step unless it is a collection other than an
        // array that an event hands over.
        if (ReadSpan(valueOffset, span) && (span.kind == kPlistArray || !wanted || !span.collection)) {
            Charge(span.end - valueOffset);
            if (span.kind == kPlistArray) {
                if (!ReportElements(BlobRefs{span.payload, objectRefSize}, span.count, key, wanted)) break;
            } else if (wanted) {
                FillObject(value, span);
                if (payload) LoadPayload(value);
                Report(key, value);
            }
            continue;
        }
        ReadReferenced(valueOffset, value, payload);
        if (value.kind != kPlistArray) {
            if (wanted) Report(key, value);
            continue;
        }
        if (!ReportElements(ListedRefs{value.refs.items}, std::uint32_t(value.refs.count), key, wanted)) break;
    }
    position = saved;
    OnDictionaryEnd();
}

void PlistReader::ReportDictionary(const PlistObject& dictionary) {
    ReportPairs(ListedRefs{dictionary.refs.items}, std::uint32_t(dictionary.refs.count / 2));
}

// The sequential walk without OnObject: objects are measured, not filled,
// and a dictionary's references are read where they lie.
void PlistReader::WalkLeanly() {
    PlistObject& object = walked_;
    do {
        Span span;
        if (ReadSpan(position, span)) {
            position = span.end;
            if (span.kind == kPlistDictionary) ReportPairs(BlobRefs{span.payload, objectRefSize}, span.count);
            continue;
        }
        ReadObject(object, 0, false);
        if (object.kind == kPlistDictionary) ReportDictionary(object);
    } while (position < objectsEnd);
}

bool PlistReader::WalkLoadedBlob() {
    checksFired = 0;
    const plist::Trailer trailer = plist::ReadTrailer(blob_ + length - plist::kTrailerBytes);
    offsetIntSize = trailer.offsetWidth;
    objectRefSize = trailer.referenceWidth;
    offsetTableOffset = trailer.tableOffset;
    objectsEnd = offsetTableOffset > length ? length : offsetTableOffset;
    workLimit_ = std::uint64_t(length) * limits::kPlistWorkPerByte + limits::kPlistWorkAllowance;
    workLeft_ = std::int64_t(workLimit_);
    referenceWork_ =
        length > limits::kPlistNearBlobBytes ? limits::kPlistWorkPerFarReference : limits::kPlistWorkPerReference;
    position = plist::kHeaderBytes;

    if (objectsEnd <= plist::kHeaderBytes) {
        checksFired |= kCheckNoObjects;
    } else if (!reportObjects) {
        WalkLeanly();
    } else {
        PlistObject& object = walked_;
        do {
            if (!ReadSimpleObject(position, object))
                ReadObject(object, 0, walkPayloads);
            else if (walkPayloads)
                LoadPayload(object);
            if (object.kind == kPlistDictionary) ReportDictionary(object);
            OnObject(object);
        } while (position < objectsEnd);
    }
    OnDocumentEnd();
    return true;
}
