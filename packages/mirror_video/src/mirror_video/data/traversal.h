// Keeps the path of a mirror-video UDP line open through NATs: with a known
// remote port it sends bursts of a small fixed datagram, at once and then
// every period; without one it recognises the peer's datagrams so the line
// drops them instead of treating them as data.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <asio/steady_timer.hpp>

#include "vexa/network/channel/i_traversal.h"

namespace vexa {
namespace video {

class Traversal : public vexa::v1::ITraversal {
 public:
  static constexpr std::chrono::milliseconds kDefaultPeriod{30000};
  static constexpr size_t kDatagramSize = 15;
  static constexpr int kBurst = 5;

  explicit Traversal(std::chrono::milliseconds period = kDefaultPeriod);
  ~Traversal() override;

  void SetPort(uint16_t local, uint16_t remote) override;
  void Startup(asio::io_context& io, std::function<void(const std::vector<uint8_t>&)> output) override;
  bool Check(const std::vector<uint8_t>& bytes) override;

  // "MIRROR_VIDEO", a zero byte, then the port big-endian.
  static std::vector<uint8_t> Datagram(uint16_t port);

 private:
  void Burst();

  const std::chrono::milliseconds period_;
  uint16_t local_ = 0;
  uint16_t remote_ = 0;
  std::function<void(const std::vector<uint8_t>&)> send_;
  asio::io_context* io_ = nullptr;
  // Shared with the pending wait, which finds it gone after destruction.
  std::shared_ptr<asio::steady_timer> timer_;
};

}  // namespace video
}  // namespace vexa
