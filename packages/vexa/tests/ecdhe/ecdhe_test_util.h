#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ecdhetest {

using Bytes = std::vector<uint8_t>;

Bytes FromHex(const std::string& hex);
Bytes Sha512(const Bytes& data);
// RFC 8032 public key and signature from a seed, through EVP.
Bytes EvpEd25519Public(const Bytes& seed);
Bytes EvpEd25519Sign(const Bytes& seed, const Bytes& message);
// RFC 7748 X25519 through EVP, the peer given as a Montgomery u.
Bytes EvpX25519(const Bytes& scalar, const Bytes& u);
// u = (1 + y) / (1 - y) mod 2^255 - 19 of an Ed25519 public key, with BIGNUM.
Bytes EdwardsToMontgomery(const Bytes& public_key);
// The clamped first half of SHA-512(seed).
Bytes ClampedScalar(const Bytes& seed);

// Seeds served by the key agreement's random source while installed.
class FixedRandom {
 public:
  explicit FixedRandom(std::vector<Bytes> seeds);
  ~FixedRandom();
  static int Fail(unsigned char*, size_t);
};

}  // namespace ecdhetest
