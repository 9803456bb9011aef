/*
 * Parses a SQLite write-ahead log from any sequential WalSource: it checks the header, then walks
 * whole frames and extends the checksum chain while each frame continues it. It records the end of
 * each valid commit, then only counts the frames after the first break. MemorySource and
 * FileSource adapt bytes in memory and an open file to that interface. ReadWalLayoutOfFile passes
 * the file's size as the byte limit, and WalHeaderHolds passes 32 so that only the header is read.
 */
#include "cache/WalLog.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// The magic chooses only the byte order of the checksum words; every header field, the magic
// included, is read big-endian.
constexpr std::uint32_t kMagicLittleEndian = 0x377f0682;   // checksums over little-endian words
constexpr std::uint32_t kMagicBigEndian = 0x377f0683;      // checksums over big-endian words
constexpr std::uint32_t kFormatVersion = 3007000;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint32_t LittleEndian32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// SQLite's log checksum: over pairs of 32-bit words, continuing from `s`.
void Checksum(bool bigEndian, const unsigned char* bytes, std::size_t count, std::uint32_t s[2]) {
    // Any trailing bytes short of a whole 8-byte pair are ignored; callers pass 24, 8 and a
    // power-of-two page size, all multiples of 8.
    std::uint32_t s0 = s[0], s1 = s[1];
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
        const std::uint32_t a = bigEndian ? BigEndian32(bytes + i) : LittleEndian32(bytes + i);
        const std::uint32_t b = bigEndian ? BigEndian32(bytes + i + 4) : LittleEndian32(bytes + i + 4);
        s0 += a + s1;
        s1 += b + s0;
    }
    s[0] = s0;
    s[1] = s1;
}

std::u16string FrameProblem(std::uint64_t frame, const char16_t* what) {
    return u"frame " + platform::DecimalText((long long)frame) + u": " + what;
}

class MemorySource : public WalSource {
public:
    MemorySource(const void* bytes, std::size_t size) : bytes_(static_cast<const unsigned char*>(bytes)), size_(size) {}
    std::size_t Read(void* buffer, std::size_t bytes) override {
        // at_ never passes size_, so the subtraction cannot wrap; at the end it returns 0.
        const std::size_t n = std::min(bytes, size_ - at_);
        if (n) std::memcpy(buffer, bytes_ + at_, n);
        at_ += n;
        return n;
    }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class FileSource : public WalSource {
public:
    explicit FileSource(platform::InputFile& in) : in_(in) {}
    std::size_t Read(void* buffer, std::size_t bytes) override {
        std::size_t total = 0;
        auto* out = static_cast<unsigned char*>(buffer);
        // Loops because one read may give fewer bytes than asked; a failed or empty read ends it
        // with what was gathered.
        while (total < bytes) {
            std::size_t got = 0;
            if (!in_.Read(out + total, bytes - total, got) || got == 0) break;
            total += got;
        }
        return total;
    }

private:
    platform::InputFile& in_;
};

}  // namespace

WalLayout ReadWalLayout(WalSource& source, std::uint64_t maxBytes) {
    WalLayout layout;
    unsigned char header[kHeaderBytes];
    // Too small a limit returns an empty layout without reading and without a problem.
    if (maxBytes < kHeaderBytes) return layout;
    const std::size_t got = source.Read(header, kHeaderBytes);
    if (got < kHeaderBytes) {
        layout.tailBytes = got;
        // An empty source is no problem, only a partial header is.
        if (got) layout.problem = u"the log is shorter than its header";
        return layout;
    }
    const std::uint32_t magic = BigEndian32(header);
    const std::uint32_t pageSize = BigEndian32(header + 8);
    if ((magic != kMagicLittleEndian && magic != kMagicBigEndian) || BigEndian32(header + 4) != kFormatVersion) {
        layout.problem = u"the log's header is not that of a SQLite write-ahead log";
        return layout;
    }
    // A power of two has no bit in common with itself minus one: 4096 & 4095 is 0.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        layout.problem = u"the log's header gives no valid page size";
        return layout;
    }
    const bool bigEndian = magic == kMagicBigEndian;
    std::uint32_t sum[2] = {0, 0};
    // The stored checksum at bytes 24 and 28 covers the first 24 header bytes and seeds the chain
    // for the frames.
    Checksum(bigEndian, header, 24, sum);
    if (sum[0] != BigEndian32(header + 24) || sum[1] != BigEndian32(header + 28)) {
        layout.problem = u"the log header's checksum does not hold";
        return layout;
    }
    layout.headerValid = true;
    layout.pageSize = pageSize;
    layout.checkpointSequence = BigEndian32(header + 12);
    layout.salt1 = BigEndian32(header + 16);
    layout.salt2 = BigEndian32(header + 20);

    // For a 4096-byte page a frame is 4120 bytes.
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    std::vector<unsigned char> frame(frameBytes);
    std::uint64_t offset = kHeaderBytes;
    std::uint64_t frameNumber = 0;
    std::uint64_t sinceCommit = 0;   // valid frames since the last commit
    bool chain = true;               // every frame so far belongs to the log
    while (offset + frameBytes <= maxBytes) {
        const std::size_t n = source.Read(frame.data(), frameBytes);
        if (n < frameBytes) {
            layout.tailBytes = n;
            break;
        }
        offset += frameBytes;
        ++frameNumber;
        const unsigned char* h = frame.data();
        const bool ourSalts = BigEndian32(h + 8) == layout.salt1 && BigEndian32(h + 12) == layout.salt2;
        if (chain) {
            // The chain runs over the frame header's first 8 bytes (page number, database size)
            // and then the page, starting from the previous sum. It is copied first so that an
            // invalid frame leaves sum unchanged.
            std::uint32_t next[2] = {sum[0], sum[1]};
            Checksum(bigEndian, h, 8, next);
            Checksum(bigEndian, h + kFrameHeaderBytes, pageSize, next);
            const bool valid = ourSalts && BigEndian32(h) != 0 && next[0] == BigEndian32(h + 16) &&
                               next[1] == BigEndian32(h + 20);
            if (valid) {
                sum[0] = next[0];
                sum[1] = next[1];
                ++sinceCommit;
                // offset has already moved past this frame, so the end includes it: with 4096-byte
                // pages, a commit in the first frame ends at 32 + 4120 = 4152.
                if (BigEndian32(h + 4) != 0) {   // a commit
                    layout.commitEnds.push_back(offset);
                    layout.committedFrames += sinceCommit;
                    sinceCommit = 0;
                }
                continue;
            }
            // From here on no frame is checked again and problem keeps the first break. Later
            // frames are only sorted by whether their salts match.
            chain = false;
            layout.problem = FrameProblem(frameNumber, !ourSalts ? u"its salts are those of another log generation"
                                                   : BigEndian32(h) == 0 ? u"it names no page"
                                                                        : u"its checksum does not continue the chain");
        }
        if (ourSalts)
            ++layout.brokenFrames;
        else
            ++layout.otherSaltFrames;
    }
    // Valid frames after the last commit; frames past the break are counted separately.
    layout.uncommittedFrames = sinceCommit;
    // A file's size is known: what lies past its last whole frame is tail.
    if (maxBytes != ~std::uint64_t(0) && maxBytes > offset) layout.tailBytes = maxBytes - offset;
    return layout;
}

WalLayout ReadWalLayout(const void* bytes, std::size_t size) {
    MemorySource source(bytes, size);
    // No limit is given, so the tail comes from the final short read.
    return ReadWalLayout(source);
}

WalLayout ReadWalLayoutOfFile(const std::u16string& path) {
    platform::InputFile in;
    if (!in.Open(path, false)) {
        WalLayout layout;
        layout.problem = u"the log cannot be opened";
        return layout;
    }
    FileSource source(in);
    // The open's failure leaves headerValid false with the reason in problem; its size bounds the
    // walk.
    return ReadWalLayout(source, in.size());
}

bool WalHeaderHolds(const std::u16string& path) {
    platform::InputFile in;
    if (!in.Open(path, false)) return false;
    FileSource source(in);
    // With a limit of 32 bytes the frame loop never runs, so only the header is read.
    return ReadWalLayout(source, kHeaderBytes).headerValid;
}
