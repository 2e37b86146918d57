// Sending side of the FEC groups: every payload leaves at once as a data
// packet; after the k-th one of a group the 5 - k parity packets follow.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace vexa {

class FecEncoder {
 public:
  using Output = std::function<void(const std::vector<uint8_t>&)>;

  explicit FecEncoder(Output output);

  // Payloads over 65535 bytes do not fit the length field and are refused.
  void Feed(std::vector<uint8_t>&& payload);
  // Takes effect at the next group; may be called from another thread than Feed.
  void ChangeK(uint8_t k);

 private:
  void RsEncode();

  Output output_;
  uint32_t group_id_ = 1;
  uint8_t k_ = 5;
  uint8_t position_ = 0;
  uint32_t longest_ = 0;
  std::array<std::vector<uint8_t>, 5> slots_;
  std::atomic<uint8_t> pending_k_{5};
};

}  // namespace vexa
