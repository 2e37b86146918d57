#include "vexa/modules/ecdhe/ed25519.h"

#include <sodium.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace vexa {
namespace {

int ReadGetrandom(unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::getrandom(out + done, size - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    if (n == 0) return 1;
    done += static_cast<size_t>(n);
  }
  return 0;
}

std::atomic<RandomSource> g_random_source{&ReadGetrandom};

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

static_assert(sizeof(crypto_hash_sha512_state) <= sizeof(vorta_sha512_context::state),
              "SHA-512 state does not fit");

crypto_hash_sha512_state* State(vorta_sha512_context* ctx) {
  return reinterpret_cast<crypto_hash_sha512_state*>(ctx->state);
}

}  // namespace

void SetRandomSource(RandomSource source) { g_random_source.store(source ? source : &ReadGetrandom); }

}  // namespace vexa

extern "C" {

int vorta_ed25519_create_seed(unsigned char* seed) {
  if (seed == nullptr) return 1;
  return vexa::g_random_source.load()(seed, 32) == 0 ? 0 : 1;
}

void vorta_ed25519_create_keypair(unsigned char* public_key, unsigned char* private_key,
                                  const unsigned char* seed) {
  vexa::SodiumReady();
  crypto_hash_sha512(private_key, seed, 32);
  private_key[0] &= 248;
  private_key[31] &= 63;
  private_key[31] |= 64;
  crypto_scalarmult_ed25519_base_noclamp(public_key, private_key);
}

void vorta_ed25519_sign(unsigned char* signature, const unsigned char* message, size_t message_len,
                        const unsigned char* public_key, const unsigned char* private_key) {
  vexa::SodiumReady();
  unsigned char hash[64];
  unsigned char r[32];
  unsigned char k[32];
  unsigned char ks[32];
  crypto_hash_sha512_state st;

  // r = H(prefix || M) mod L, R = [r]B
  crypto_hash_sha512_init(&st);
  crypto_hash_sha512_update(&st, private_key + 32, 32);
  crypto_hash_sha512_update(&st, message, message_len);
  crypto_hash_sha512_final(&st, hash);
  crypto_core_ed25519_scalar_reduce(r, hash);
  crypto_scalarmult_ed25519_base_noclamp(signature, r);

  // k = H(R || A || M) mod L, S = r + k * s
  crypto_hash_sha512_init(&st);
  crypto_hash_sha512_update(&st, signature, 32);
  crypto_hash_sha512_update(&st, public_key, 32);
  crypto_hash_sha512_update(&st, message, message_len);
  crypto_hash_sha512_final(&st, hash);
  crypto_core_ed25519_scalar_reduce(k, hash);
  crypto_core_ed25519_scalar_mul(ks, k, private_key);
  crypto_core_ed25519_scalar_add(signature + 32, r, ks);

  sodium_memzero(hash, sizeof hash);
  sodium_memzero(r, sizeof r);
  sodium_memzero(ks, sizeof ks);
}

int vorta_ed25519_verify(const unsigned char* signature, const unsigned char* message, size_t message_len,
                         const unsigned char* public_key) {
  if (signature == nullptr || public_key == nullptr || (message == nullptr && message_len != 0)) return 0;
  if (signature[63] & 224) return 0;
  vexa::SodiumReady();
  return crypto_sign_verify_detached(signature, message, message_len, public_key) == 0 ? 1 : 0;
}

int vorta_ed25519_key_exchange(unsigned char* shared_secret, const unsigned char* public_key,
                               const unsigned char* private_key) {
  vexa::SodiumReady();
  unsigned char e[32];
  unsigned char u[32];
  std::memcpy(e, private_key, 32);
  e[0] &= 248;
  e[31] &= 63;
  e[31] |= 64;
  int rc = 0;
  if (crypto_sign_ed25519_pk_to_curve25519(u, public_key) != 0) {
    rc = 1;
  } else if (crypto_scalarmult_curve25519(shared_secret, e, u) != 0) {
    rc = 2;
  }
  if (rc != 0) std::memset(shared_secret, 0, 32);
  sodium_memzero(e, sizeof e);
  return rc;
}

int vorta_sha512_init(vorta_sha512_context* ctx) {
  if (ctx == nullptr) return 1;
  crypto_hash_sha512_init(vexa::State(ctx));
  return 0;
}

int vorta_sha512_update(vorta_sha512_context* ctx, const unsigned char* data, size_t len) {
  if (ctx == nullptr || data == nullptr) return 1;
  crypto_hash_sha512_update(vexa::State(ctx), data, len);
  return 0;
}

int vorta_sha512_final(vorta_sha512_context* ctx, unsigned char* digest) {
  if (ctx == nullptr || digest == nullptr) return 1;
  crypto_hash_sha512_final(vexa::State(ctx), digest);
  return 0;
}

int vorta_sha512(const unsigned char* data, size_t len, unsigned char* digest) {
  if (data == nullptr || digest == nullptr) return 1;
  crypto_hash_sha512(digest, data, len);
  return 0;
}

}  // extern "C"
