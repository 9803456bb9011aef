/*
 * Computes SHA-256 through the system's CNG provider, which is opened once and shared by every
 * instance. Each object keeps one hash handle in its state buffer: Add feeds bytes, and Finish
 * writes the digest and then starts a fresh hash, so one object can hash body after body.
 */
#include "platform/Sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

// The state holds the hash handle; a handle that could not be had (no
// provider) gives the digest of nothing, which no real body has.
namespace {

BCRYPT_ALG_HANDLE Provider() {
    // The provider is opened once, on first use; a failed open stays null for the rest of the run,
    // and every object then has no hash handle.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            handle = nullptr;
        return handle;
    }();
    return provider;
}

// The handle is stored in the first bytes of the opaque state buffer.
BCRYPT_HASH_HANDLE& Handle(unsigned char* state) { return *reinterpret_cast<BCRYPT_HASH_HANDLE*>(state); }

}  // namespace

Sha256::Sha256() {
    // Nulled first, so that Reset does not destroy a handle that was never set.
    Handle(state_) = nullptr;
    Reset();
}

Sha256::~Sha256() {
    if (Handle(state_)) BCryptDestroyHash(Handle(state_));
}

void Sha256::Reset() {
    BCRYPT_HASH_HANDLE& hash = Handle(state_);
    if (hash) BCryptDestroyHash(hash);
    hash = nullptr;
    if (BCRYPT_ALG_HANDLE provider = Provider())
        if (!BCRYPT_SUCCESS(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0))) hash = nullptr;
}

void Sha256::Add(const void* bytes, std::size_t count) {
    BCRYPT_HASH_HANDLE hash = Handle(state_);
    auto* p = static_cast<unsigned char*>(const_cast<void*>(bytes));
    while (hash && count > 0) {
        // BCryptHashData takes a ULONG length, so input goes in pieces of at most 2^30 bytes; 3
        // GiB, for example, goes in as three pieces.
        const ULONG piece = count > 0x40000000 ? 0x40000000 : ULONG(count);
        BCryptHashData(hash, p, piece, 0);
        p += piece;
        count -= piece;
    }
}

void Sha256::Finish(unsigned char digest[32]) {
    // Zeroed first, so a missing handle leaves 32 zero bytes.
    std::memset(digest, 0, 32);
    if (BCRYPT_HASH_HANDLE hash = Handle(state_)) BCryptFinishHash(hash, digest, 32, 0);
    // A finished CNG hash takes no more data, so a new one is made for the next body.
    Reset();
}
