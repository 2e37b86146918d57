#include "vexa/modules/crypto/padding.h"

#include "kvlog/log_fmt.h"

namespace vexa {

template <uint8_t N>
std::vector<uint8_t> Pkcs7Padding<N>::Add(std::vector<uint8_t>&& data) {
  const uint8_t p = static_cast<uint8_t>(N - data.size() % N);
  data.insert(data.end(), p, p);
  return std::move(data);
}

template <uint8_t N>
std::vector<uint8_t> Pkcs7Padding<N>::Remove(std::vector<uint8_t>&& data) {
  if (data.empty()) return {};
  const size_t p = data.back();
  if (p > data.size()) {
    KVLOGE("VEXA", "Bad padding size: {}, data size = {}", p, data.size());
    return {};
  }
  data.resize(data.size() - p);
  return std::move(data);
}

template class Pkcs7Padding<16>;

}  // namespace vexa
