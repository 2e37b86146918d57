#pragma once

#include <cstdint>
#include <vector>

#include "vexa/modules/crypto/crypto.h"

namespace vexa {

// PKCS#7: appends p = N - (n mod N) bytes of value p.
template <uint8_t N>
class Pkcs7Padding final : public IPadding {
 public:
  std::vector<uint8_t> Add(std::vector<uint8_t>&& data) override;
  std::vector<uint8_t> Remove(std::vector<uint8_t>&& data) override;
};

extern template class Pkcs7Padding<16>;

class NoPadding final : public IPadding {
 public:
  std::vector<uint8_t> Add(std::vector<uint8_t>&& data) override { return std::move(data); }
  std::vector<uint8_t> Remove(std::vector<uint8_t>&& data) override { return std::move(data); }
};

}  // namespace vexa
