#pragma once
// SHA-256 (FIPS 180-4) of a stream of bytes: the fingerprint a report gives
// of a cached body. Feed it in pieces of any size, then read the digest.

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256() { Reset(); }
    void Reset();
    void Add(const void* bytes, std::size_t count);
    // Ends the message and writes the 32 bytes of its digest; the object is
    // then Reset for the next message.
    void Finish(unsigned char digest[32]);
    // Finish, as 64 lower-case hexadecimal digits.
    std::string FinishHex();

private:
    void Block(const unsigned char* block);

    std::uint32_t state_[8];
    std::uint64_t total_ = 0;      // bytes added
    unsigned char pending_[64];
    std::size_t pendingBytes_ = 0;
};
