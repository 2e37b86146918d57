// A link of the multipath line's receive chain: each datagram is offered to
// the consumers in turn until one takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

class MultiPathPacketConsumer {
 public:
  virtual ~MultiPathPacketConsumer() = default;
  // True when the datagram belonged to this consumer and was consumed.
  virtual bool Input(const std::string& ip, uint16_t port, const std::vector<uint8_t>& datagram) = 0;

  // Next consumer of the chain; not owned.
  MultiPathPacketConsumer* next = nullptr;
};

}  // namespace vexa
