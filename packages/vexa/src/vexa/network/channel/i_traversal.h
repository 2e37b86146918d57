// Optional companion of a channel that exchanges its own packets on the
// channel's line.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace asio {
class io_context;
}

namespace vexa {
namespace v1 {

class ITraversal {
 public:
  virtual ~ITraversal() = default;
  // Local and remote port of the channel's line.
  virtual void SetPort(uint16_t local, uint16_t remote) = 0;
  // output writes a packet of the traversal on the line, raw and urgent.
  virtual void Startup(asio::io_context& io, std::function<void(const std::vector<uint8_t>&)> output) = 0;
  // True when the bytes just read are the traversal's own.
  virtual bool Check(const std::vector<uint8_t>& bytes) = 0;
};

}  // namespace v1
}  // namespace vexa
