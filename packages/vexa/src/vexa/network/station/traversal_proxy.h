// Wraps a feature's traversal for a private UDP channel: forwards every call
// and sets the pipe's connected flag once the peer is known.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vexa/network/channel/i_traversal.h"

namespace vexa {

class TraversalProxy : public v1::ITraversal {
 public:
  // Null for a null traversal.
  static std::unique_ptr<TraversalProxy> Create(std::unique_ptr<v1::ITraversal> traversal,
                                                std::shared_ptr<bool> connected);

  TraversalProxy(std::unique_ptr<v1::ITraversal> traversal, std::shared_ptr<bool> connected);
  ~TraversalProxy() override;

  void SetPort(uint16_t local, uint16_t remote) override;
  void Startup(asio::io_context& io, std::function<void(const std::vector<uint8_t>&)> output) override;
  // Sets the flag when the remote port is known, or when the traversal
  // recognises the bytes; answers the traversal's verdict.
  bool Check(const std::vector<uint8_t>& bytes) override;

 private:
  std::unique_ptr<v1::ITraversal> traversal_;
  std::shared_ptr<bool> connected_;
  uint16_t remote_port_ = 0;
};

}  // namespace vexa
