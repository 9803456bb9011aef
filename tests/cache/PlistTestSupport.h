#pragma once
// Helpers of the property-list tests: a recorder of the reader's events, a
// small blob builder for hand-made (and deliberately broken) blobs, and the
// readers of the fixture files that plistlib's side wrote.

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cache/PlistReader.h"
#include "support/TestFiles.h"

namespace plisttest {

using Pair = std::pair<std::u16string, std::u16string>;

// Records every hook call in order: "B" dictionary begin, "E" dictionary
// end, "O<kind>" object, "D" document end; pairs go to `pairs` and as "K".
class Recorder : public PlistReader {
public:
    void OnObject(const PlistObject& object) override {
        events.push_back("O" + std::to_string(object.kind));
        objects.emplace_back(object.kind, object.count, std::u16string(object.c_str()));
    }
    void OnDocumentEnd() override { events.push_back("D"); }
    void OnKeyValue(const PlistObject& key, const PlistObject& value) override {
        events.push_back("K");
        pairs.emplace_back(key.c_str(), value.c_str());
    }
    void OnDictionaryBegin() override { events.push_back("B"); }
    void OnDictionaryEnd() override { events.push_back("E"); }

    std::size_t Count(const std::string& event) const {
        std::size_t n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

    struct Seen {
        Seen(std::uint16_t k, std::uint16_t c, std::u16string t) : kind(k), count(c), text(std::move(t)) {}
        std::uint16_t kind, count;
        std::u16string text;
    };
    std::vector<std::string> events;
    std::vector<Pair> pairs;
    std::vector<Seen> objects;
};

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(char(b));
    return s;
}

inline std::string BigEndian(std::uint64_t value, int width) {
    std::string s(std::size_t(width), '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8) s[std::size_t(i)] = char(value & 0xFF);
    return s;
}

// Builds a blob object by object. Encoded objects are appended in order;
// each gets the next object number and its offset in the table.
class BlobBuilder {
public:
    explicit BlobBuilder(int offsetSize = 1, int refSize = 1) : offsetSize(offsetSize), refSize(refSize) {}

    int Add(const std::string& encoded) {
        offsets.push_back(8 + body.size());
        body += encoded;
        return int(offsets.size()) - 1;
    }
    static std::string Length(int kind, std::uint64_t n) {
        if (n < 15) return Bytes({kind << 4 | int(n)});
        if (n < 256) return Bytes({kind << 4 | 15, 0x10, int(n)});
        if (n < 65536) return Bytes({kind << 4 | 15, 0x11}) + BigEndian(n, 2);
        return Bytes({kind << 4 | 15, 0x12}) + BigEndian(n, 4);
    }
    static std::string Ascii(const std::string& text) { return Length(0x5, text.size()) + text; }
    static std::string Unicode(const std::u16string& text) {
        std::string s = Length(0x6, text.size());
        for (char16_t c : text) s += BigEndian(c, 2);
        return s;
    }
    static std::string Integer(std::uint8_t value) { return Bytes({0x10, value}); }
    std::string Refs(const std::vector<std::uint64_t>& refs) const {
        std::string s;
        for (auto r : refs) s += BigEndian(r, refSize);
        return s;
    }
    std::string Dict(const std::vector<std::uint64_t>& keys, const std::vector<std::uint64_t>& values) const {
        std::vector<std::uint64_t> all = keys;
        all.insert(all.end(), values.begin(), values.end());
        return Length(0xD, keys.size()) + Refs(all);
    }
    std::string Array(const std::vector<std::uint64_t>& refs, int kind = 0xA) const {
        return Length(kind, refs.size()) + Refs(refs);
    }
    // Header, objects, offset table, trailer.
    std::string Build() const {
        std::string blob = "bplist00" + body;
        std::uint64_t tableOffset = blob.size();
        for (auto off : offsets) blob += BigEndian(off, offsetSize);
        blob += std::string(6, '\0');
        blob += char(offsetSize);
        blob += char(refSize);
        blob += BigEndian(offsets.size(), 8) + BigEndian(0, 8) + BigEndian(tableOffset, 8);
        return blob;
    }

    int offsetSize;
    int refSize;
    std::string body;
    std::vector<std::uint64_t> offsets;
};

// Appends `perBlob` copies of each blob in `blobs`, every copy with one
// byte replaced at random (the same ones for the same seed).
inline void AddDamagedCopies(std::vector<std::string>& blobs, int perBlob, unsigned seed) {
    std::mt19937 random(seed);
    const std::size_t whole = blobs.size();
    for (std::size_t i = 0; i < whole; ++i) {
        for (int n = 0; n < perBlob; ++n) {
            std::string damaged = blobs[i];
            const std::size_t at = random() % damaged.size();
            damaged[at] = char(random() & 0xFF);
            blobs.push_back(damaged);
        }
    }
}

// Walks `blob` with a fresh recorder.
inline bool Walk(PlistReader& r, const std::string& blob) {
    return r.LoadBytes(blob.data(), std::uint32_t(blob.size()));
}

inline std::u16string FromHex(const std::string& hex) {
    std::u16string s;
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) s.push_back(char16_t(std::stoul(hex.substr(i, 4), nullptr, 16)));
    return s;
}

// The lines of a fixture text file (without line ends).
inline std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A .pairs file: key and value in UTF-16 hex, tab-separated, one pair a line.
inline std::vector<Pair> ReadPairs(const std::filesystem::path& path) {
    std::vector<Pair> pairs;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto parts = Split(line, '\t');
        if (parts.size() == 2) pairs.emplace_back(FromHex(parts[0]), FromHex(parts[1]));
    }
    return pairs;
}

}  // namespace plisttest
