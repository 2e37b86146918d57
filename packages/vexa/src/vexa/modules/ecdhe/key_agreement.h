// The client side of the session key agreement over an opaque handle.
// Integer results are 0 for success.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct vorta_pv_context vorta_pv_context;

// Copies the salts (each cut to 255 bytes, stopping at a zero byte) and the
// configured authenticity constants, and makes the own key pair. Null when
// memory or the random source fails.
vorta_pv_context* vorta_pv_create(const unsigned char* first_salt, size_t first_salt_len,
                                  const unsigned char* second_salt, size_t second_salt_len);
void vorta_pv_destroy(vorta_pv_context* ctx);
// Own public key (32 bytes).
int vorta_pv_get_m0(vorta_pv_context* ctx, unsigned char* m0);
// Takes the peer key (32 bytes), derives the shared secret and writes the own
// signature (64 bytes). Non-zero when the peer key is refused.
int vorta_pv_verify_m1(vorta_pv_context* ctx, unsigned char* m2, const unsigned char* m1);
// Checks the peer signature (64 bytes); on success writes key and IV (16 each).
int vorta_pv_verify_m3(vorta_pv_context* ctx, unsigned char* key, unsigned char* iv, const unsigned char* m3);

}  // extern "C"
