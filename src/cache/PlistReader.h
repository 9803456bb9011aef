#pragma once
// Turns one binary property list into a stream of events, above all one
// OnKeyValue(key, value) per key/value pair of every dictionary. It builds no
// tree: it walks the object area front to back and resolves each
// dictionary's references through the offset table when it meets it. A
// subclass overrides the hooks it needs.
//
// Damaged input never makes it read outside the blob (its private copy, or
// the caller's bytes for WalkInPlace): every read goes through take() (and
// the offset-table lookup) or checks the same bounds itself, in 64-bit
// arithmetic. What stopped a read is recorded in `checksFired` so tests can
// see which check gave up. The format's rules (markers, payload sizes,
// extended lengths, the offset table, references) are PlistFormat.h's; both
// the object reader and the lean walk read through them.
//
// Choices where the file format leaves room:
// - Blobs shorter than the 8-byte header plus the 32-byte trailer are refused.
// - Reference and offset widths of 1 to 8 bytes are read big-endian; a value
//   above 32 bits cannot name anything in a blob and resolves to no object.
//   References of width 0 or above 8 cannot be taken (the collection keeps no
//   references); offset-table entries of width 0 or above 8 resolve to no object.
// - An extended length is the value of an object with 1, 2, 4 or 8 raw bytes
//   (8: cut to 32 bits); any other object there gives length 0. An object
//   that carries an extended length may itself announce one only up to
//   kPlistLengthNesting levels deep; deeper, the length is 0.
// - Collections of 65536 or more elements keep all their references; only
//   `count` is cut to 16 bits.
// - Resolving pairs costs work that a hostile blob can make quadratic
//   (thousands of pairs all naming one huge object or one long array) or
//   slow (references that name nothing, objects far apart). Each walk may
//   spend at most kPlistWorkPerByte units per blob byte, plus a small
//   allowance (Limits.h): every reference of a dictionary or of an array
//   value that is followed costs kPlistWorkPerReference units (more in a
//   blob larger than the processor's caches), whether it names an object
//   or not; an object read by reference costs its bytes; a pair event
//   kPlistWorkPerEvent, and what the event does beyond the usual, the
//   subclass spends itself (Spend).
//   Once the work is spent, no further reference is followed: the rest of
//   the dictionary's pairs, and those of later dictionaries, are skipped.

#include <cstdint>

#include "base/Containers.h"
#include "cache/PlistObject.h"

// Bits of PlistReader::checksFired: the checks that gave up on something.
enum PlistCheck : std::uint32_t {
    kCheckShortTake = 1u << 0,        // a take ran past the end of the blob
    kCheckLongPayload = 1u << 1,      // a data or string length of 65536 or more
    kCheckNesting = 1u << 2,          // extended lengths nested too deep
    kCheckRefWidth = 1u << 3,         // reference width 0 or above 8
    kCheckRefOutside = 1u << 4,       // a reference whose offset-table entry is outside the blob or zero
    kCheckOffsetWidth = 1u << 5,      // offset-table width 0 or above 8, or an offset above 32 bits
    kCheckLengthObject = 1u << 6,     // an extended length given by an object without 1/2/4/8 raw bytes
    kCheckWorkBudget = 1u << 7,       // pair resolution stopped by the work budget
    kCheckNoObjects = 1u << 8,        // the offset table lies at or before the first object
    kCheckShortBlob = 1u << 9,        // blob shorter than header plus trailer: refused
};

class PlistReader {
public:
    PlistReader() = default;
    PlistReader(const PlistReader&) = delete;
    PlistReader& operator=(const PlistReader&) = delete;

    // Virtual operations in slot order. The hooks 0-4 do nothing here.
    // 0: after every object of the sequential walk; for a dictionary, after its pair events.
    virtual void OnObject(const PlistObject& object);
    // 1: once, when the walk is over.
    virtual void OnDocumentEnd();
    // 2: one dictionary pair; both objects live only for the call. An array
    //    value gives one call per element, with the same key.
    virtual void OnKeyValue(const PlistObject& key, const PlistObject& value);
    // 3: before the pairs of a dictionary.
    virtual void OnDictionaryBegin();
    // 4: after the pairs of a dictionary.
    virtual void OnDictionaryEnd();
    // 5: reads a whole existing file (shared for reading and writing) and
    //    walks it. False when it cannot be opened or read, or is empty or too short.
    virtual bool LoadFile(const char16_t* path);
    // 6: copies the blob and walks it. False, with nothing changed and no
    //    hook called, for 0 bytes or a blob shorter than header plus trailer.
    virtual bool LoadBytes(const void* bytes, std::uint32_t byteCount);
    // After the operations above, so that they keep their slots.
    virtual ~PlistReader() = default;

    // Asked with each pair's key, as read but before its payload is copied
    // (`kind`, `count` and `raw` are set; `text` and `bytes` are empty):
    // whether the pair is wanted. A wanted key then gets its payload. For a
    // pair that is not wanted, the value (and an array value's elements) is
    // read without payload and OnKeyValue is not called; every take, check
    // and unit of work stays the same. All pairs here.
    virtual bool WantsPair(const PlistObject& key);

    // Walks `bytes` where they lie, without the private copy, for a caller
    // whose bytes stay unchanged until it returns: the same checks, events
    // and result as LoadBytes. Afterwards no blob is held (`data` released,
    // `length` 0).
    bool WalkInPlace(const void* bytes, std::uint32_t byteCount);

    // The work units the last walk spent resolving pairs (up to the limit:
    // what the last step overdrew is not counted), and the most it could
    // spend: kPlistWorkPerByte per blob byte plus kPlistWorkAllowance.
    std::uint64_t workSpent() const { return workLimit_ - std::uint64_t(workLeft_ > 0 ? workLeft_ : 0); }
    std::uint64_t workLimit() const { return workLimit_; }

    // Frees the private copy of the blob.
    void ReleaseData() {
        data.release();
        blob_ = nullptr;
        length = 0;
    }

    ByteBuffer data;                     // private copy of the blob
    std::uint32_t length = 0;            // its size in bytes
    std::uint32_t position = 0;          // read offset; keeps advancing past a failed take
    std::uint32_t objectsEnd = 0;        // offsetTableOffset, or length when the table lies beyond the blob
    std::uint32_t offsetTableOffset = 0; // low 32 bits of the trailer's table offset
    std::uint8_t objectRefSize = 0;      // bytes per reference inside collections
    std::uint8_t offsetIntSize = 0;      // bytes per offset-table entry
    std::uint32_t checksFired = 0;       // PlistCheck bits of the last walk

protected:
    // The bytes being walked: `data`'s copy, or the caller's during WalkInPlace.
    const unsigned char* blob_ = nullptr;

    // Whether the objects of the sequential walk, as OnObject sees them, carry
    // their payload: the string text and the bytes of numbers, dates and data.
    // A subclass whose OnObject never looks at them clears this; the walk then
    // skips the copies (the larger part of a walk's work), while every take(),
    // check and `position` stays exactly as with payloads. Objects read by
    // reference for the pair events are always complete.
    bool walkPayloads = true;
    // Whether OnObject is called for the objects of the sequential walk. A
    // subclass that does not override it clears this; the walk then only
    // measures the objects it passes (and reads the dictionaries' references
    // where they lie), while every event, take(), check and `position`
    // stays as it would be with OnObject.
    bool reportObjects = true;
    // Whether the key and value of a wanted pair arrive with their payload.
    // A subclass that reads `raw` itself (ReadText) clears this; the objects
    // then carry `kind`, `count`, `raw` and a collection's references, their
    // text and bytes stay empty.
    bool pairPayloads = true;

    // The `n` bytes at `position`, available only when position + n is
    // strictly less than `length`; `position` advances by `n` either way
    // (saturating at 2^32 - 1). Null when not available.
    const unsigned char* take(std::uint64_t n);
    // The offset of object `ref` from the offset table; 0 for no object,
    // with the check that found none recorded.
    std::uint32_t ResolveOffset(std::uint32_t ref) {
        const plist::OffsetEntry entry = plist::LookUpOffset(blob_, length, offsetTableOffset, offsetIntSize, ref);
        if (entry.fault != plist::OffsetFault::kNone) NoteOffsetFault(entry.fault);
        return entry.offset;
    }
    // Reads one object at `position` into `object` (reset first).
    // `nesting` counts the extended lengths being read around this one.
    // Without `payload`, the object's text and bytes stay empty; its reads
    // and checks are the same.
    void ReadObject(PlistObject& object, int nesting = 0, bool payload = true);
    // Reads the object at `at` in one step when it is no collection, its
    // count is in its marker or in an integer object after it (for data and
    // strings below kPlistMaxPayload), and the blob holds all of it: then the
    // object and `position` are what ReadObject (without payload) gives, and
    // no check fires. False, with nothing changed, for any other object.
    bool ReadSimpleObject(std::uint32_t at, PlistObject& object);
    // Spends `units` of the walk's work on what a pair event does beyond
    // reading the objects it was handed (decoding a text word by word, say),
    // so that the work limit bounds that too: once the work is spent, no
    // further reference is followed.
    void Spend(std::uint64_t units) { Charge(units); }
    // Copies the payload that `raw` points at into the object's text or bytes,
    // as ReadObject does with `payload`. Nothing when `raw` is null.
    void LoadPayload(PlistObject& object);
    // The text LoadPayload gives a string object, written to `out`: ASCII
    // widened (through the ANSI code page when a byte is beyond ASCII),
    // UTF-16 from big-endian. Empty for every other kind and without `raw`.
    static void ReadText(const PlistObject& object, WideBuffer& out);

private:
    // Where an object lies, found without filling a PlistObject.
    struct Span {
        unsigned kind;
        bool collection;                  // an array, set or dictionary
        std::uint32_t count;              // as the object's, not cut to 16 bits: bytes, characters, elements or pairs
        const unsigned char* payload;     // just behind the header: the payload, or the references
        std::uint32_t end;                // the offset just behind the object
    };
    // The span of the object at `at` when it is one ReadSimpleObject reads, or
    // a collection with its length in the marker or in an integer object
    // whose references the blob holds (reference width 1 to 8): then `end` is
    // where ReadObject leaves `position`, and ReadObject would fire no check.
    // False otherwise.
    bool ReadSpan(std::uint32_t at, Span& span) const;
    // Records the check of an offset-table lookup that found no object.
    void NoteOffsetFault(plist::OffsetFault fault);
    // Spends `units` of the walk's work.
    void Charge(std::uint64_t units) { workLeft_ -= std::int64_t(units); }
    // Whether work is left to follow `references` more references, which
    // it then spends (referenceWork_ each, whether they name an object or
    // not); false, with kCheckWorkBudget recorded, once the walk's work is
    // spent. The references are then looked up with ResolveOffset.
    bool Follow(unsigned references);
    // Fills `object` (reset first) from a span of a non-collection.
    static void FillObject(PlistObject& object, const Span& span);
    bool WalkLoadedBlob();
    void WalkLeanly();
    void ReportDictionary(const PlistObject& dictionary);
    // The pair events of a dictionary of `pairs` pairs whose references
    // `refs[i]` gives (keys, then values).
    template <typename Refs>
    void ReportPairs(const Refs& refs, std::uint32_t pairs);
    // The events of the elements of an array value; false when the work
    // budget ran out.
    template <typename Refs>
    bool ReportElements(const Refs& refs, std::uint32_t count, const PlistObject& key, bool wanted);
    // Hands the pair to OnKeyValue, which costs kPlistWorkPerEvent.
    void Report(const PlistObject& key, const PlistObject& value);
    // Reads the object at `offset` for a pair event with ReadObject, and
    // spends the bytes it takes.
    void ReadReferenced(std::uint32_t offset, PlistObject& object, bool payload = true);
    // The extended length at `position`, after a marker with info 15, read
    // as ReadObject reads `nesting` levels deep; `position` is left behind
    // it. 0 when it is nested too deep or given by an object without 1, 2, 4
    // or 8 raw bytes.
    std::uint64_t ReadLength(int nesting);
    // ReadLength for an extended length that is not an integer object the
    // blob holds: the object is read (one level deeper) and its raw bytes
    // give the length.
    std::uint64_t ReadLengthObject(int nesting);
    // Takes `refCount` references at `position` into the object's list;
    // with a reference width of 0 or above 8, none (the bytes are still taken).
    void ReadReferences(PlistObject& object, std::uint64_t refCount);

    std::uint64_t workLimit_ = 0;
    std::int64_t workLeft_ = 0;    // spent when 0 or less: the last step may overdraw it
    unsigned referenceWork_ = 0;   // what following one reference costs in this blob
    // Scratch objects reused by every walk, so that reading a blob does not
    // allocate for each dictionary and string.
    PlistObject walked_;
    PlistObject key_;
    PlistObject value_;
    PlistObject element_;
};
