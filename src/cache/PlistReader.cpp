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
    // The bytes are there, so refCount is bounded by the blob: grow once and
    // fill in place. When that storage cannot be had, append one by one and
    // keep what fits, as before.
    IntList& refs = object.refs;
    const std::int64_t lastIndex = std::int64_t(refs.count) + std::int64_t(refCount) - 1;
    if (refCount > 0 && GrowStorage(refs.items, refs.capacity, refs.growthStep, lastIndex)) {
        if (width == 1) {   // the usual case: no value can exceed 32 bits
            std::int32_t* out = refs.items + refs.count;
            for (std::uint64_t i = 0; i < refCount; ++i) out[i] = p[i];
            refs.count += std::int32_t(refCount);
            return;
        }
        for (std::uint64_t i = 0; i < refCount; ++i) {
            std::uint64_t ref = BigEndian(p + i * width, width);
            if (ref > UINT32_MAX) ref = UINT32_MAX;   // names nothing, as below
            refs.items[refs.count++] = std::int32_t(std::uint32_t(ref));
        }
        return;
    }
    for (std::uint64_t i = 0; i < refCount; ++i) {
        std::uint64_t ref = BigEndian(p + i * width, width);
        // A reference above 32 bits names nothing; UINT32_MAX resolves outside any blob.
        if (ref > UINT32_MAX) ref = UINT32_MAX;
        if (!object.refs.append(std::int32_t(std::uint32_t(ref)))) return;
    }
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
    case kPlistAsciiString: {
        if (n == 0 || !object.text.reserve(std::int32_t(n))) break;
        // Every ANSI code page holds ASCII unchanged: widen directly, and
        // convert through the code page only when a byte is not ASCII.
        const bool beyondAscii = WidenBytes(p, object.text.text, n);
        object.text.text[n] = 0;
        object.text.storedLength = std::int32_t(n);
        if (beyondAscii) object.text.AssignMultiByte(reinterpret_cast<const char*>(p), std::int32_t(n));
        break;
    }
    case kPlistUnicodeString: {
        if (!object.text.reserve(std::int32_t(n))) break;
        char16_t* out = object.text.text;
        for (std::uint32_t i = 0; i < n; ++i) out[i] = char16_t((p[2 * i] << 8) | p[2 * i + 1]);
        out[n] = 0;
        object.text.storedLength = std::int32_t(n);
        break;
    }
    default:
        break;
    }
}

// Most objects of a blob are a null or boolean, a number, or a string or
// data object with its length in the marker or in a one- or two-byte
// integer object after it. Such an object at `at`, when
// the blob holds all of it, is read here in one step: the same object,
// position and (no) checks as ReadObject would give. False, with nothing
// changed, for any other object; ReadObject takes those.
bool PlistReader::ReadSimpleObject(std::uint32_t at, PlistObject& object) {
    if (std::uint64_t(at) + 1 >= length) return false;
    const unsigned marker = blob_[at];
    const unsigned kind = marker >> 4;
    const unsigned info = marker & 0x0F;
    std::uint32_t header = 1;   // the marker, and an extended length when there is one
    std::uint32_t bytes;
    std::uint32_t count;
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
    case kPlistUnicodeString:
        count = info;
        if (info == 15) {
            // An extended length of one or two bytes (an integer object),
            // taken as ReadLength takes it when all of it is there.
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
        bytes = kind == kPlistUnicodeString ? 2 * count : count;
        break;
    default:
        return false;
    }
    const std::uint64_t end = std::uint64_t(at) + header + bytes;
    if (end >= length) return false;
    object.reset();
    object.kind = std::uint16_t(kind);
    object.count = std::uint16_t(count);
    if (kind != kPlistSimple) object.raw = blob_ + at + header;
    position = std::uint32_t(end);
    return true;
}

inline bool PlistReader::ReadReferencedQuickly(std::uint32_t offset, PlistObject& object, bool payload) {
    if (workLeft_ == 0 || !ReadSimpleObject(offset, object)) return ReadReferenced(offset, object, payload);
    // All of the object lies in the blob: the work is 1 + the bytes it took.
    const std::uint64_t cost = 1 + (std::uint64_t(position) - offset);
    workLeft_ = cost < workLeft_ ? workLeft_ - cost : 0;
    if (payload) LoadPayload(object);
    return true;
}

bool PlistReader::ReadReferenced(std::uint32_t offset, PlistObject& object, bool payload) {
    if (workLeft_ == 0) {
        checksFired |= kCheckWorkBudget;
        return false;
    }
    position = offset;
    ReadObject(object, 0, payload);
    std::uint64_t consumed = std::uint64_t(position) - offset;
    std::uint64_t available = offset < length ? length - offset : 0;
    std::uint64_t cost = 1 + (consumed < available ? consumed : available);
    workLeft_ = cost < workLeft_ ? workLeft_ - cost : 0;
    return true;
}

void PlistReader::ReportDictionary(const PlistObject& dictionary) {
    OnDictionaryBegin();
    std::uint32_t saved = position;
    std::int32_t n = dictionary.refs.count / 2;
    PlistObject& key = key_;
    PlistObject& value = value_;
    PlistObject& element = element_;
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t keyOffset = ResolveOffset(std::uint32_t(dictionary.refs.items[i]));
        std::uint32_t valueOffset = ResolveOffset(std::uint32_t(dictionary.refs.items[n + i]));
        if (keyOffset == 0 || valueOffset == 0) continue;
        if (!ReadReferencedQuickly(keyOffset, key, false)) break;
        const bool wanted = WantsPair(key);
        if (wanted) LoadPayload(key);
        if (!ReadReferencedQuickly(valueOffset, value, wanted)) break;
        if (value.kind != kPlistArray) {
            if (wanted) OnKeyValue(key, value);
            continue;
        }
        bool budgetLeft = true;
        for (std::int32_t e = 0; e < value.refs.count && budgetLeft; ++e) {
            std::uint32_t elementOffset = ResolveOffset(std::uint32_t(value.refs.items[e]));
            if (elementOffset == 0) continue;
            budgetLeft = ReadReferencedQuickly(elementOffset, element, wanted);
            if (budgetLeft && wanted) OnKeyValue(key, element);
        }
        if (!budgetLeft) break;
    }
    position = saved;
    OnDictionaryEnd();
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
