// Ed25519 keys and signatures, the X25519 exchange on Ed25519 keys, SHA-512
// and the seed source used by the key agreement. Integer results are 0 for
// success.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Streaming SHA-512 state.
typedef struct vorta_sha512_context {
  alignas(16) unsigned char state[256];
} vorta_sha512_context;

// Reads 32 random bytes; 1 when the random source fails or reads short.
int vorta_ed25519_create_seed(unsigned char* seed);
// Private key: SHA-512(seed) with its first half clamped (64 bytes).
void vorta_ed25519_create_keypair(unsigned char* public_key, unsigned char* private_key,
                                  const unsigned char* seed);
void vorta_ed25519_sign(unsigned char* signature, const unsigned char* message, size_t message_len,
                        const unsigned char* public_key, const unsigned char* private_key);
// 1 for a valid signature, else 0.
int vorta_ed25519_verify(const unsigned char* signature, const unsigned char* message, size_t message_len,
                         const unsigned char* public_key);
// Non-zero when the peer key is not a usable point or the result is all zero.
int vorta_ed25519_key_exchange(unsigned char* shared_secret, const unsigned char* public_key,
                               const unsigned char* private_key);

int vorta_sha512_init(vorta_sha512_context* ctx);
int vorta_sha512_update(vorta_sha512_context* ctx, const unsigned char* data, size_t len);
int vorta_sha512_final(vorta_sha512_context* ctx, unsigned char* digest);
int vorta_sha512(const unsigned char* data, size_t len, unsigned char* digest);

}  // extern "C"

namespace vexa {

// Source of the seeds: fills the buffer, 0 on success. The default reads
// getrandom(2). Tests swap it; nullptr restores the default.
using RandomSource = int (*)(unsigned char* out, size_t size);
void SetRandomSource(RandomSource source);

}  // namespace vexa
