// Packet cipher objects: one per direction, each call continues the chain of
// the previous one.
#pragma once

#include <cstdint>
#include <vector>

namespace vexa {
namespace v1 {

class ICrypto {
 public:
  virtual ~ICrypto() = default;
  // Back to the state construction set up.
  virtual void ResetIv() = 0;
  // An empty result from a decryptor means failure.
  virtual std::vector<uint8_t> Crypto(const uint8_t* data, uint32_t size) = 0;
  // The same result written over out, whose storage may be reused.
  virtual void CryptoTo(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out) { out = Crypto(data, size); }
  // The result of Crypto over data, written over data.
  virtual void CryptoInPlace(std::vector<uint8_t>& data) {
    data = Crypto(data.data(), static_cast<uint32_t>(data.size()));
  }
};

}  // namespace v1

class IPadding {
 public:
  virtual ~IPadding() = default;
  virtual std::vector<uint8_t> Add(std::vector<uint8_t>&& data) = 0;
  virtual std::vector<uint8_t> Remove(std::vector<uint8_t>&& data) = 0;
};

class NullCrypto final : public v1::ICrypto {
 public:
  void ResetIv() override {}
  std::vector<uint8_t> Crypto(const uint8_t* data, uint32_t size) override {
    if (data == nullptr || size == 0) return {};
    return std::vector<uint8_t>(data, data + size);
  }
};

}  // namespace vexa
