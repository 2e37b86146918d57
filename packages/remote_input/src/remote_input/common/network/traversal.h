// Keeps the UDP path to the panel open through address translators: a burst
// of five one-byte datagrams to the panel's listen port, again every period.
// With no remote port it only recognises the panel's own probe datagrams.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "vexa/network/channel/i_traversal.h"

namespace vexa {
namespace ril {

class Traversal : public v1::ITraversal {
 public:
  static constexpr std::chrono::milliseconds kDefaultPeriod{30000};
  static constexpr int kBurst = 5;

  explicit Traversal(std::chrono::milliseconds period = kDefaultPeriod);
  ~Traversal() override;
  Traversal(const Traversal&) = delete;
  Traversal& operator=(const Traversal&) = delete;

  void SetPort(uint16_t local, uint16_t remote) override;
  void Startup(asio::io_context& io, std::function<void(const std::vector<uint8_t>&)> output) override;
  bool Check(const std::vector<uint8_t>& bytes) override;

 private:
  void Probe();

  uint16_t local_port_ = 0;
  uint16_t remote_port_ = 0;
  std::function<void(const std::vector<uint8_t>&)> send_;
  asio::io_context* io_ = nullptr;
  // Shared only so that a completed wait can tell whether it is still ours.
  std::shared_ptr<asio::steady_timer> timer_;
  const std::chrono::milliseconds period_;
};

}  // namespace ril
}  // namespace vexa
