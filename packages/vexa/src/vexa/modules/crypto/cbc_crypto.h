// CBC ciphers over OpenSSL EVP. Only whole 16-byte blocks are enciphered; the
// tail of a call passes unchanged and does not move the chain.
#pragma once

#include <openssl/types.h>

#include <array>
#include <cstdint>
#include <vector>

#include "vexa/modules/crypto/crypto.h"

namespace vexa {

// Shared body of the CBC classes; the cipher and direction come from the
// derived class's strategy.
class EvpCbcCrypto : public v1::ICrypto {
 public:
  ~EvpCbcCrypto() override;
  EvpCbcCrypto(const EvpCbcCrypto&) = delete;
  EvpCbcCrypto& operator=(const EvpCbcCrypto&) = delete;

  void ResetIv() override;
  std::vector<uint8_t> Crypto(const uint8_t* data, uint32_t size) override;

 protected:
  EvpCbcCrypto(const EVP_CIPHER* cipher, bool encrypt, const std::vector<uint8_t>& key,
               const std::vector<uint8_t>& iv);

 private:
  std::array<uint8_t, 16> key_{};
  std::array<uint8_t, 16> iv_{};
  bool encrypt_;
  EVP_CIPHER_CTX* ctx_ = nullptr;
};

struct AesCbcEncryptStrategy {
  static constexpr bool kEncrypt = true;
};
struct AesCbcDecryptStrategy {
  static constexpr bool kEncrypt = false;
};
struct Sm4CbcEncryptStrategy {
  static constexpr bool kEncrypt = true;
};
struct Sm4CbcDecryptStrategy {
  static constexpr bool kEncrypt = false;
};

const EVP_CIPHER* AesCbcCipher();
const EVP_CIPHER* Sm4CbcCipher();

template <typename Strategy>
class AesCbcCrypto final : public EvpCbcCrypto {
 public:
  AesCbcCrypto(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv)
      : EvpCbcCrypto(AesCbcCipher(), Strategy::kEncrypt, key, iv) {}
};

template <typename Strategy>
class Sm4CbcCrypto final : public EvpCbcCrypto {
 public:
  Sm4CbcCrypto(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv)
      : EvpCbcCrypto(Sm4CbcCipher(), Strategy::kEncrypt, key, iv) {}
};

}  // namespace vexa
