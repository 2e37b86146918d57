#include "vexa/modules/ecdhe/key_agreement.h"

#include <sodium.h>

#include <cstring>
#include <new>
#include <vector>

#include "vexa/base/config.h"
#include "vexa/modules/ecdhe/ed25519.h"

struct vorta_pv_context {
  unsigned char first_salt[256];
  unsigned char second_salt[256];
  uint8_t first_salt_len;
  uint8_t second_salt_len;
  unsigned char public_key[32];
  unsigned char private_key[64];
  unsigned char peer_public_key[32];
  unsigned char shared_secret[32];
  unsigned char long_constant[vexa::kLongAuthConstantSize];
  unsigned char short_constant[vexa::kShortAuthConstantSize];
  bool has_secret;  // set by a successful vorta_pv_verify_m1
};

namespace {

void CopySalt(unsigned char* field, uint8_t* stored_len, const unsigned char* salt, size_t len) {
  const size_t cut = len > 255 ? 255 : len;
  std::memset(field, 0, 256);
  for (size_t i = 0; i < cut && salt != nullptr; ++i) {
    if (salt[i] == 0) break;
    field[i] = salt[i];
  }
  *stored_len = static_cast<uint8_t>(cut);
}

void CopyConstant(unsigned char* field, size_t size, const std::vector<uint8_t>& value) {
  std::memset(field, 0, size);
  std::memcpy(field, value.data(), value.size() < size ? value.size() : size);
}

// SHA-512 of T(salt) followed by 32 bytes; T appends the constant chosen by
// the parity of the salt length.
void DigestSalted(const vorta_pv_context* ctx, bool first, const unsigned char* tail, unsigned char* digest) {
  const unsigned char* salt = first ? ctx->first_salt : ctx->second_salt;
  const uint8_t len = first ? ctx->first_salt_len : ctx->second_salt_len;
  vorta_sha512_context sha;
  vorta_sha512_init(&sha);
  vorta_sha512_update(&sha, salt, len);
  if (len % 2 == 1) {
    vorta_sha512_update(&sha, ctx->long_constant, sizeof ctx->long_constant);
  } else {
    vorta_sha512_update(&sha, ctx->short_constant, sizeof ctx->short_constant);
  }
  vorta_sha512_update(&sha, tail, 32);
  vorta_sha512_final(&sha, digest);
}

}  // namespace

extern "C" {

vorta_pv_context* vorta_pv_create(const unsigned char* first_salt, size_t first_salt_len,
                                  const unsigned char* second_salt, size_t second_salt_len) {
  auto* ctx = new (std::nothrow) vorta_pv_context;
  if (ctx == nullptr) return nullptr;
  std::memset(ctx, 0, sizeof *ctx);
  CopySalt(ctx->first_salt, &ctx->first_salt_len, first_salt, first_salt_len);
  CopySalt(ctx->second_salt, &ctx->second_salt_len, second_salt, second_salt_len);
  CopyConstant(ctx->long_constant, sizeof ctx->long_constant, vexa::v1::Config::GetLongAuthConstant());
  CopyConstant(ctx->short_constant, sizeof ctx->short_constant, vexa::v1::Config::GetShortAuthConstant());
  unsigned char seed[32];
  if (vorta_ed25519_create_seed(seed) != 0) {
    sodium_memzero(seed, sizeof seed);
    vorta_pv_destroy(ctx);
    return nullptr;
  }
  vorta_ed25519_create_keypair(ctx->public_key, ctx->private_key, seed);
  sodium_memzero(seed, sizeof seed);
  return ctx;
}

void vorta_pv_destroy(vorta_pv_context* ctx) {
  if (ctx == nullptr) return;
  sodium_memzero(ctx, sizeof *ctx);
  delete ctx;
}

int vorta_pv_get_m0(vorta_pv_context* ctx, unsigned char* m0) {
  if (ctx == nullptr || m0 == nullptr) return 1;
  std::memcpy(m0, ctx->public_key, 32);
  return 0;
}

int vorta_pv_verify_m1(vorta_pv_context* ctx, unsigned char* m2, const unsigned char* m1) {
  if (ctx == nullptr || m2 == nullptr || m1 == nullptr) return 1;
  std::memcpy(ctx->peer_public_key, m1, 32);
  ctx->has_secret = false;
  // A low-order or malformed peer key would give a secret known to anyone.
  if (vorta_ed25519_key_exchange(ctx->shared_secret, ctx->peer_public_key, ctx->private_key) != 0) return 3;
  ctx->has_secret = true;
  unsigned char digest[64];
  DigestSalted(ctx, true, ctx->public_key, digest);
  vorta_ed25519_sign(m2, digest, sizeof digest, ctx->public_key, ctx->private_key);
  return 0;
}

int vorta_pv_verify_m3(vorta_pv_context* ctx, unsigned char* key, unsigned char* iv, const unsigned char* m3) {
  if (ctx == nullptr || key == nullptr || iv == nullptr || m3 == nullptr) return 1;
  if (!ctx->has_secret) return 2;
  unsigned char digest[64];
  DigestSalted(ctx, false, ctx->peer_public_key, digest);
  if (vorta_ed25519_verify(m3, digest, sizeof digest, ctx->peer_public_key) != 1) return 2;
  DigestSalted(ctx, true, ctx->shared_secret, digest);
  std::memcpy(key, digest, 16);
  DigestSalted(ctx, false, ctx->shared_secret, digest);
  std::memcpy(iv, digest, 16);
  sodium_memzero(digest, sizeof digest);
  return 0;
}

}  // extern "C"
