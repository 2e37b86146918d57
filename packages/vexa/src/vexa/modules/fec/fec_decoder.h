// Receiving side of the FEC groups: delivers the data packets of each group in
// order, recovering missing ones from parity once k packets of the group are in.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

#include "vexa/modules/fec/fec_packet.h"

namespace vexa {

class FecDecoder {
 public:
  using Output = std::function<void(const std::vector<uint8_t>&)>;

  explicit FecDecoder(Output output);

  void Feed(FecPacket&& packet);

  struct Group {
    uint64_t group_id = 1;
    uint8_t k = 0;
    uint8_t next = 0;
    uint16_t parity_length = 0;
    std::array<FecPacket, 5> slots;
    std::bitset<32> received;
  };

 private:
  void Store(FecPacket&& packet);
  void CloseGroup();
  void Advance();
  void Reset();
  void RefeedStaged();
  void RsDecode();
  void RejectMalformed(const FecPacket& packet);

  Output output_;
  Group group_;
  std::vector<FecPacket> staged_;
  int64_t last_reject_ms_ = 0;
};

}  // namespace vexa
