#include "ecdhe_test_util.h"

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <cstring>
#include <mutex>

#include "vexa/modules/ecdhe/ed25519.h"

namespace ecdhetest {

Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

Bytes Sha512(const Bytes& data) {
  Bytes out(64);
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_sha512(), nullptr);
  return out;
}

Bytes EvpEd25519Public(const Bytes& seed) {
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size());
  Bytes out(32);
  size_t n = out.size();
  EVP_PKEY_get_raw_public_key(key, out.data(), &n);
  EVP_PKEY_free(key);
  return out;
}

Bytes EvpEd25519Sign(const Bytes& seed, const Bytes& message) {
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size());
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  EVP_DigestSignInit(md, nullptr, nullptr, nullptr, key);
  Bytes sig(64);
  size_t n = sig.size();
  EVP_DigestSign(md, sig.data(), &n, message.data(), message.size());
  EVP_MD_CTX_free(md);
  EVP_PKEY_free(key);
  return sig;
}

Bytes EvpX25519(const Bytes& scalar, const Bytes& u) {
  EVP_PKEY* own = EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, scalar.data(), scalar.size());
  EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u.data(), u.size());
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(own, nullptr);
  EVP_PKEY_derive_init(ctx);
  EVP_PKEY_derive_set_peer(ctx, peer);
  Bytes out(32);
  size_t n = out.size();
  if (EVP_PKEY_derive(ctx, out.data(), &n) != 1) out.clear();
  EVP_PKEY_CTX_free(ctx);
  EVP_PKEY_free(peer);
  EVP_PKEY_free(own);
  return out;
}

Bytes EdwardsToMontgomery(const Bytes& public_key) {
  Bytes y_bytes = public_key;
  y_bytes[31] &= 0x7f;
  BN_CTX* ctx = BN_CTX_new();
  BIGNUM* p = BN_new();
  BN_set_bit(p, 255);
  BN_sub_word(p, 19);
  BIGNUM* y = BN_lebin2bn(y_bytes.data(), 32, nullptr);
  BIGNUM* one = BN_new();
  BN_one(one);
  BIGNUM* num = BN_new();
  BIGNUM* den = BN_new();
  BN_mod_add(num, one, y, p, ctx);
  BN_mod_sub(den, one, y, p, ctx);
  BIGNUM* inv = BN_mod_inverse(nullptr, den, p, ctx);
  BIGNUM* u = BN_new();
  BN_mod_mul(u, num, inv, p, ctx);
  Bytes out(32);
  BN_bn2lebinpad(u, out.data(), 32);
  for (BIGNUM* b : {p, y, one, num, den, inv, u}) BN_free(b);
  BN_CTX_free(ctx);
  return out;
}

Bytes ClampedScalar(const Bytes& seed) {
  Bytes h = Sha512(seed);
  h.resize(32);
  h[0] &= 248;
  h[31] &= 63;
  h[31] |= 64;
  return h;
}

namespace {
std::mutex g_mutex;
std::vector<Bytes> g_seeds;
size_t g_next = 0;

int Serve(unsigned char* out, size_t size) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_seeds.empty()) return 1;
  const Bytes& s = g_seeds[g_next++ % g_seeds.size()];
  std::memcpy(out, s.data(), size < s.size() ? size : s.size());
  return 0;
}
}  // namespace

FixedRandom::FixedRandom(std::vector<Bytes> seeds) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_seeds = std::move(seeds);
    g_next = 0;
  }
  vexa::SetRandomSource(&Serve);
}

FixedRandom::~FixedRandom() { vexa::SetRandomSource(nullptr); }

int FixedRandom::Fail(unsigned char*, size_t) { return 1; }

}  // namespace ecdhetest
