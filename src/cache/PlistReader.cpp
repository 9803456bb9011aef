#include "cache/PlistReader.h"

#include <cstring>
#include <vector>

#include "Limits.h"
#include "platform/Files.h"

namespace {

constexpr std::uint32_t kHeaderBytes = 8;
constexpr std::uint32_t kTrailerBytes = 32;

// Big-endian value of `width` (1 to 8) bytes. Widths 1 and 2 are by far the
// most common (references and offsets of small blobs) and get their own case.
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

// Widens `n` bytes to UTF-16 units; returns whether any byte is above ASCII.
// Written over local pointers so that the loop can run on whole vectors.
inline bool WidenBytes(const unsigned char* __restrict in, char16_t* __restrict out, std::size_t n) {
    unsigned char seen = 0;
    for (std::size_t i = 0; i < n; ++i) seen |= in[i];
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
    return (seen & 0x80) != 0;
}

// The references of a collection as read into its object.
struct ListedRefs {
    const std::int32_t* items;
    std::uint32_t operator[](std::uint32_t i) const { return std::uint32_t(items[i]); }
};

// The references of a collection where they lie in the blob: big-endian, a
// value above 32 bits held at 2^32 - 1 (which names nothing).
struct BlobRefs {
    const unsigned char* bytes;
    unsigned width;
    std::uint32_t operator[](std::uint32_t i) const {
        if (width == 1) return bytes[i];
        const std::uint64_t ref = BigEndian(bytes + std::size_t(i) * width, width);
        return ref > UINT32_MAX ? UINT32_MAX : std::uint32_t(ref);
    }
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
    if (byteCount < kHeaderBytes + kTrailerBytes) {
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
    if (byteCount < kHeaderBytes + kTrailerBytes) {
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

std::uint32_t PlistReader::ResolveOffset(std::uint32_t ref) {
    if (offsetIntSize == 0 || offsetIntSize > 8) {
        checksFired |= kCheckOffsetWidth;
        return 0;
    }
    std::uint64_t entry = std::uint64_t(offsetTableOffset) + std::uint64_t(ref) * offsetIntSize;
    if (entry + offsetIntSize >= length) {
        checksFired |= kCheckRefOutside;
        return 0;
    }
    std::uint64_t offset = BigEndian(blob_ + entry, offsetIntSize);
    if (offset > UINT32_MAX) {
        checksFired |= kCheckOffsetWidth;
        return 0;
    }
    if (offset == 0) checksFired |= kCheckRefOutside;
    return std::uint32_t(offset);
}

std::uint64_t PlistReader::ReadLength(unsigned info, int nesting) {
    if (info != 15) return info;
    if (nesting >= limits::kPlistLengthNesting) {
        checksFired |= kCheckNesting;
        return 0;
    }
    // The usual case, an integer object, is read in place: the same takes as
    // ReadObject would make, without an object to fill.
    if (std::uint64_t(position) + 1 < length && (blob_[position] >> 4) == kPlistInteger) {
        const std::uint32_t width = 1u << (blob_[position] & 0x0F);
        take(1);
        const unsigned char* p = take(width);
        if (!p || (width != 1 && width != 2 && width != 4 && width != 8)) {
            checksFired |= kCheckLengthObject;
            return 0;
        }
        std::uint64_t value = BigEndian(p, width);
        return value > UINT32_MAX ? UINT32_MAX : value;
    }
    PlistObject lengthObject;
    ReadObject(lengthObject, nesting + 1);
    std::uint32_t width = lengthObject.bytes.size;
    if (width != 1 && width != 2 && width != 4 && width != 8) {
        checksFired |= kCheckLengthObject;
        return 0;
    }
    std::uint64_t value = BigEndian(lengthObject.bytes.bytes, width);
    return value > UINT32_MAX ? UINT32_MAX : value;
}

// The extended length that follows a marker with info 15. Most are a
// one-byte integer object (0x10 and the value), read here with exactly the
// takes and checks ReadLength would make; the rest go to ReadLength.
inline std::uint64_t PlistReader::ReadLengthQuickly(int nesting) {
    if (nesting < limits::kPlistLengthNesting && std::uint64_t(position) + 2 < length && blob_[position] == 0x10) {
        const std::uint64_t value = blob_[position + 1];
        position += 2;
        return value;
    }
    return ReadLength(15, nesting);
}

void PlistReader::ReadReferences(PlistObject& object, std::uint64_t refCount) {
    unsigned width = objectRefSize;
    std::uint64_t byteCount = refCount * width;
    if (width == 0 || width > 8) {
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
    unsigned marker = markerByte ? *markerByte : 0;
    unsigned info = marker & 0x0F;
    object.kind = std::uint16_t(marker >> 4);

    switch (object.kind) {
    case kPlistInteger:
    case kPlistReal:
    case kPlistDate: {
        std::uint32_t n = 1u << info;
        if (const unsigned char* p = take(n)) {
            object.count = std::uint16_t(n);
            object.raw = p;
        }
        break;
    }
    case kPlistData:
    case kPlistAsciiString:
    case kPlistUnicodeString: {
        std::uint64_t n = info != 15 ? info : ReadLengthQuickly(nesting);
        if (n >= limits::kPlistMaxPayload) {
            // Left empty and unconsumed: the walk goes on at the first payload byte.
            checksFired |= kCheckLongPayload;
            break;
        }
        object.count = std::uint16_t(n);
        object.raw = take(object.kind == kPlistUnicodeString ? 2 * n : n);
        break;
    }
    case kPlistUid:
        object.count = std::uint16_t(info + 1);
        take(info + 1);
        break;
    case kPlistArray:
    case kPlistSet:
    case kPlistDictionary: {
        std::uint64_t n = info != 15 ? info : ReadLengthQuickly(nesting);
        object.count = std::uint16_t(n);
        ReadReferences(object, object.kind == kPlistDictionary ? 2 * n : n);
        break;
    }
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

// Most objects of a blob are a null or boolean, a number, a string or data
// object with its length in the marker or in a one- or two-byte integer
// object after it, or a collection with such a length. Such an object at
// `at`, when the blob holds all of it, is measured here in one step: the
// position and (no) checks ReadObject would give.
inline bool PlistReader::ReadSpan(std::uint32_t at, Span& span) const {
    if (std::uint64_t(at) + 1 >= length) return false;
    const unsigned marker = blob_[at];
    const unsigned kind = marker >> 4;
    const unsigned info = marker & 0x0F;
    std::uint32_t header = 1;   // the marker, and an extended length when there is one
    std::uint32_t count = info;
    if (info == 15 && (kind == kPlistData || kind == kPlistAsciiString || kind == kPlistUnicodeString ||
                       kind == kPlistArray || kind == kPlistSet || kind == kPlistDictionary)) {
        // An extended length of one or two bytes (an integer object), taken
        // as ReadLength takes it when all of it is there.
        if (std::uint64_t(at) + 3 >= length) return false;
        if (blob_[at + 1] == 0x10) {
            count = blob_[at + 2];
            header = 3;
        } else if (blob_[at + 1] == 0x11 && std::uint64_t(at) + 4 < length) {
            count = std::uint32_t(blob_[at + 2]) << 8 | blob_[at + 3];
            header = 4;
        } else {
            return false;
        }
    }
    std::uint64_t bytes;
    switch (kind) {
    case kPlistSimple:
        bytes = count = 0;
        break;
    case kPlistInteger:
    case kPlistReal:
    case kPlistDate:
        bytes = count = 1u << info;
        break;
    case kPlistData:
    case kPlistAsciiString:
        bytes = count;
        break;
    case kPlistUnicodeString:
        bytes = 2 * std::uint64_t(count);
        break;
    case kPlistDictionary:
        count *= 2;
        [[fallthrough]];
    case kPlistArray:
    case kPlistSet:
        if (objectRefSize == 0 || objectRefSize > 8) return false;
        bytes = std::uint64_t(count) * objectRefSize;
        break;
    default:
        return false;
    }
    const std::uint64_t end = std::uint64_t(at) + header + bytes;
    if (end >= length) return false;
    span.kind = kind;
    span.count = count;
    span.raw = kind != kPlistSimple ? blob_ + at + header : nullptr;
    span.end = std::uint32_t(end);
    return true;
}

namespace {
inline bool IsCollection(unsigned kind) {
    return kind == kPlistArray || kind == kPlistSet || kind == kPlistDictionary;
}
}  // namespace

inline void PlistReader::FillObject(PlistObject& object, const Span& span) {
    object.reset();
    object.kind = std::uint16_t(span.kind);
    object.count = std::uint16_t(span.count);
    object.raw = span.raw;
}

bool PlistReader::ReadSimpleObject(std::uint32_t at, PlistObject& object) {
    Span span;
    if (!ReadSpan(at, span) || IsCollection(span.kind)) return false;
    FillObject(object, span);
    position = span.end;
    return true;
}

inline std::uint32_t PlistReader::OffsetOf(std::uint32_t ref) {
    if (offsetIntSize == 1 || offsetIntSize == 2) {
        const std::uint64_t entry = std::uint64_t(offsetTableOffset) + std::uint64_t(ref) * offsetIntSize;
        if (entry + offsetIntSize < length) {
            const std::uint32_t offset = std::uint32_t(BigEndian(blob_ + entry, offsetIntSize));
            if (offset != 0) return offset;
        }
    }
    return ResolveOffset(ref);   // the checks
}

bool PlistReader::ReadReferenced(std::uint32_t offset, PlistObject& object, bool payload) {
    if (workLeft_ == 0) {
        checksFired |= kCheckWorkBudget;
        return false;
    }
    position = offset;
    ReadObject(object, 0, payload);
    // A take past the end still advances `position`: only the bytes the
    // blob holds are counted.
    const std::uint64_t consumed = std::uint64_t(position) - offset;
    const std::uint64_t available = offset < length ? length - offset : 0;
    Charge(consumed < available ? consumed : available);
    return true;
}

// An object read by reference is measured in one step when ReadSpan can
// (its work is 1 + the bytes it spans, as ReadReferenced counts it); the
// object is filled only for an event, and a collection that an event hands
// over is read by ReadReferenced so that it carries its references.
template <typename Refs>
bool PlistReader::ReportElements(const Refs& refs, std::uint32_t count, const PlistObject& key, bool wanted) {
    PlistObject& element = element_;
    const bool payload = wanted && pairPayloads;
    for (std::uint32_t e = 0; e < count; ++e) {
        const std::uint32_t offset = OffsetOf(refs[e]);
        if (offset == 0) continue;
        Span span;
        if (workLeft_ != 0 && ReadSpan(offset, span) && !(wanted && IsCollection(span.kind))) {
            Charge(span.end - offset);
            if (!wanted) continue;
            FillObject(element, span);
            if (payload) LoadPayload(element);
        } else if (!ReadReferenced(offset, element, payload)) {
            return false;
        }
        if (wanted) OnKeyValue(key, element);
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
        const std::uint32_t keyOffset = OffsetOf(refs[i]);
        const std::uint32_t valueOffset = OffsetOf(refs[pairs + i]);
        if (keyOffset == 0 || valueOffset == 0) continue;
        Span span;
        if (workLeft_ != 0 && ReadSpan(keyOffset, span) && !IsCollection(span.kind)) {
            Charge(span.end - keyOffset);
            FillObject(key, span);
        } else if (!ReadReferenced(keyOffset, key, false)) {
            break;
        }
        const bool wanted = WantsPair(key);
        const bool payload = wanted && pairPayloads;
        if (payload) LoadPayload(key);

        // Measured in one step unless it is a collection other than an
        // array that an event hands over.
        if (workLeft_ != 0 && ReadSpan(valueOffset, span) &&
            (span.kind == kPlistArray || !wanted || !IsCollection(span.kind))) {
            Charge(span.end - valueOffset);
            if (span.kind == kPlistArray) {
                if (!ReportElements(BlobRefs{span.raw, objectRefSize}, span.count, key, wanted)) break;
            } else if (wanted) {
                FillObject(value, span);
                if (payload) LoadPayload(value);
                OnKeyValue(key, value);
            }
            continue;
        }
        if (!ReadReferenced(valueOffset, value, payload)) break;
        if (value.kind != kPlistArray) {
            if (wanted) OnKeyValue(key, value);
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
            if (span.kind == kPlistDictionary) ReportPairs(BlobRefs{span.raw, objectRefSize}, span.count / 2);
            continue;
        }
        ReadObject(object, 0, false);
        if (object.kind == kPlistDictionary) ReportDictionary(object);
    } while (position < objectsEnd);
}

bool PlistReader::WalkLoadedBlob() {
    checksFired = 0;
    const unsigned char* trailer = blob_ + length - kTrailerBytes;
    offsetIntSize = trailer[6];
    objectRefSize = trailer[7];
    offsetTableOffset = std::uint32_t(BigEndian(trailer + 28, 4));
    objectsEnd = offsetTableOffset > length ? length : offsetTableOffset;
    workLeft_ = std::uint64_t(length) * limits::kPlistWorkPerByte + limits::kPlistWorkAllowance;
    position = kHeaderBytes;

    if (objectsEnd <= kHeaderBytes) {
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
