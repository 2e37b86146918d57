#include "remote_input/common/network/traversal.h"

#include <utility>

#include "kvlog/log_fmt.h"
#include "remote_input/log_tag.h"
#include "vexa/base/hex_view.h"

namespace vexa {
namespace ril {

Traversal::Traversal(std::chrono::milliseconds period) : period_(period) {}

Traversal::~Traversal() {
  // Cancels a pending wait; its handler then only logs.
  timer_.reset();
  send_ = nullptr;
}

void Traversal::SetPort(uint16_t local, uint16_t remote) {
  local_port_ = local;
  remote_port_ = remote;
}

void Traversal::Startup(asio::io_context& io, std::function<void(const std::vector<uint8_t>&)> output) {
  io_ = &io;
  send_ = std::move(output);
  timer_.reset();
  timer_ = std::make_shared<asio::steady_timer>(io);
  if (remote_port_ != 0) Probe();
}

bool Traversal::Check(const std::vector<uint8_t>& bytes) {
  if (remote_port_ != 0) return false;
  KVLOGI(kLogTag, "Recv NAT traversal data, data: {}", GetHexView(bytes));
  return true;
}

void Traversal::Probe() {
  KVLOGI(kLogTag, "Send traversal data, remote port = {}", remote_port_);
  const std::vector<uint8_t> datagram{0x00};
  for (int i = 0; i < kBurst; ++i) {
    if (send_) send_(datagram);
  }
  if (!timer_) return;
  timer_->expires_after(period_);
  timer_->async_wait([this, weak = std::weak_ptr<asio::steady_timer>(timer_)](const std::error_code& ec) {
    if (ec) {
      KVLOGE(kLogTag, "Error({}) when timer async_wait, {}", ec.value(), ec.message());
      return;
    }
    // The timer is destroyed before this object: alive timer, alive object.
    auto timer = weak.lock();
    if (!timer || timer != timer_) return;
    Probe();
  });
}

}  // namespace ril
}  // namespace vexa
