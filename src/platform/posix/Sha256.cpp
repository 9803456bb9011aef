/*
 * Computes SHA-256 with Nettle, constructing its context inside the class's own state_ buffer,
 * whose fit is checked against 256 bytes; Finish gives the digest and starts the next message.
 */
#include "platform/Sha256.h"

#include <nettle/sha2.h>

#include <new>

namespace {
sha256_ctx& Context(unsigned char* state) { return *std::launder(reinterpret_cast<sha256_ctx*>(state)); }
}  // namespace

static_assert(sizeof(sha256_ctx) <= 256, "Nettle's context fits the state");

Sha256::Sha256() {
    new (state_) sha256_ctx;
    Reset();
}

Sha256::~Sha256() = default;   // the context is plain data

void Sha256::Reset() { sha256_init(&Context(state_)); }

void Sha256::Add(const void* bytes, std::size_t count) {
    if (count > 0) sha256_update(&Context(state_), count, static_cast<const std::uint8_t*>(bytes));
}

void Sha256::Finish(unsigned char digest[32]) {
    sha256_digest(&Context(state_), SHA256_DIGEST_SIZE, digest);   // also starts the next message
}
