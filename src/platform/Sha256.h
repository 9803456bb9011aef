#pragma once
// SHA-256 (FIPS 180-4) of a stream of bytes: the fingerprint a report gives
// of a cached body. Feed it in pieces of any size, then read the digest.
// The system computes it: CNG (bcrypt) on Windows, Nettle on POSIX.

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Starts a new message.
    void Reset();
    void Add(const void* bytes, std::size_t count);
    // Ends the message and writes the 32 bytes of its digest; the object is
    // then Reset for the next message.
    void Finish(unsigned char digest[32]);
    // Finish, as 64 lower-case hexadecimal digits.
    std::string FinishHex();

private:
    // The implementation's state: Nettle's context, or the CNG hash handle.
    alignas(16) unsigned char state_[256];
};
