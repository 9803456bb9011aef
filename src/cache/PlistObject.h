#pragma once
// One object decoded from a binary property list: a temporary owned by
// whoever reads it. Its kind is the high nibble of the object's marker byte
// (PlistKind, in PlistFormat.h).

#include <cstdint>

#include "Limits.h"
#include "base/Containers.h"
#include "cache/PlistFormat.h"

class PlistObject {
public:
    PlistObject() { refs.growthStep = limits::kPlistRefGrowthStep; }

    // Empties the text and the references (keeping their storage for the
    // next object, so a walk does not allocate per string or collection),
    // releases the bytes, sets kind and count to 0.
    void reset() {
        kind = 0;
        count = 0;
        if (text.text) text.text[0] = 0;
        text.storedLength = 0;
        if (bytes.bytes) bytes.release();
        refs.count = 0;
        raw = nullptr;
    }
    // The string value; empty for every kind but the two string kinds.
    const char16_t* c_str() const { return text.c_str(); }

    std::uint16_t kind = 0;   // the marker's high nibble
    std::uint16_t count = 0;  // payload length (bytes, characters or references), 16 bits
    WideBuffer text;          // kinds 0x5 and 0x6
    ByteBuffer bytes;         // raw payload of kinds 0x1 to 0x4
    IntList refs;             // kinds 0xA, 0xC, 0xD in stored order (dictionary: keys, then values)
    // Kinds 0x1 to 0x6: the payload inside the blob being walked (`count`
    // bytes, or 2 x `count` for 0x6), null when it could not be taken. Valid
    // only while the event that hands the object over runs.
    const unsigned char* raw = nullptr;
};
