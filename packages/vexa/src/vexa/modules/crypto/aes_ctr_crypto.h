// AES-128-CTR with a padding object. The counter block is IV[0..8] followed
// by a 64-bit block counter; it advances by one per 16-byte block. With the
// anti-packet-loss flag each packet starts with the counter block it was
// encrypted with, so it decrypts on its own.
#pragma once

#include <openssl/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vexa/modules/crypto/crypto.h"

namespace vexa {

class AesCtrBase : public v1::ICrypto {
 public:
  ~AesCtrBase() override;
  AesCtrBase(const AesCtrBase&) = delete;
  AesCtrBase& operator=(const AesCtrBase&) = delete;

  void ResetIv() override;

 protected:
  AesCtrBase(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv, std::unique_ptr<IPadding> padding,
             bool anti_packet_loss);
  // Runs the keystream over size bytes (a multiple of 16) in place.
  bool Apply(uint8_t* data, size_t size) { return Apply(data, data, size); }
  // The same from in to out, which may be the same bytes.
  bool Apply(const uint8_t* in, uint8_t* out, size_t size);
  // Restarts the keystream at the given counter block.
  void SetCounter(const uint8_t* counter);

  std::array<uint8_t, 16> key_{};
  std::array<uint8_t, 16> iv_{};
  std::unique_ptr<IPadding> padding_;
  bool anti_packet_loss_;
  std::array<uint8_t, 16> counter_{};
  EVP_CIPHER_CTX* ctx_ = nullptr;
};

class AesCtrEncryptor final : public AesCtrBase {
 public:
  AesCtrEncryptor(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv, std::unique_ptr<IPadding> padding,
                  bool anti_packet_loss)
      : AesCtrBase(key, iv, std::move(padding), anti_packet_loss) {}
  std::vector<uint8_t> Crypto(const uint8_t* data, uint32_t size) override;
  // Resizes out without clearing it first: only bytes beyond its old size
  // are zero-filled before being overwritten.
  void CryptoTo(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out) override;

 private:
  // The padded last block; kept so that its storage is reused.
  std::vector<uint8_t> tail_;
};

class AesCtrDecryptor final : public AesCtrBase {
 public:
  AesCtrDecryptor(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv, std::unique_ptr<IPadding> padding,
                  bool anti_packet_loss)
      : AesCtrBase(key, iv, std::move(padding), anti_packet_loss) {}
  std::vector<uint8_t> Crypto(const uint8_t* data, uint32_t size) override;
  // Deciphers where the bytes are, without a second buffer.
  void CryptoInPlace(std::vector<uint8_t>& data) override;
};

}  // namespace vexa
