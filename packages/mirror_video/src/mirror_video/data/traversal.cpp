#include "mirror_video/data/traversal.h"

#include <cstring>
#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_video/log_tag.h"

namespace vexa {
namespace video {

namespace {
constexpr char kMagic[] = "MIRROR_VIDEO";  // 12 characters and the zero byte
constexpr size_t kMagicSize = sizeof(kMagic);
}  // namespace

Traversal::Traversal(std::chrono::milliseconds period) : period_(period) {}

Traversal::~Traversal() {
  if (timer_) timer_->cancel();
  timer_.reset();
}

void Traversal::SetPort(uint16_t local, uint16_t remote) {
  local_ = local;
  remote_ = remote;
}

std::vector<uint8_t> Traversal::Datagram(uint16_t port) {
  std::vector<uint8_t> out(kDatagramSize);
  std::memcpy(out.data(), kMagic, kMagicSize);
  out[kMagicSize] = static_cast<uint8_t>(port >> 8);
  out[kMagicSize + 1] = static_cast<uint8_t>(port);
  return out;
}

void Traversal::Startup(asio::io_context& io, std::function<void(const std::vector<uint8_t>&)> output) {
  io_ = &io;
  send_ = std::move(output);
  if (timer_) timer_->cancel();
  timer_ = std::make_shared<asio::steady_timer>(io);
  if (remote_ != 0) Burst();
}

void Traversal::Burst() {
  KVLOGI(kLogTag, "Send traversal data, remote port = {}", remote_);
  const auto datagram = Datagram(remote_);
  for (int i = 0; i < kBurst; ++i) {
    if (send_) send_(datagram);
  }
  if (!timer_) return;
  timer_->expires_after(period_);
  std::weak_ptr<asio::steady_timer> weak = timer_;
  timer_->async_wait([this, weak](const std::error_code& ec) {
    if (ec) {
      KVLOGE(kLogTag, "Error({}) when timer async_wait, {}", ec.value(), ec.message());
      return;
    }
    // The timer dies with this object: a live timer means a live object.
    if (auto timer = weak.lock()) Burst();
  });
}

bool Traversal::Check(const std::vector<uint8_t>& bytes) {
  if (remote_ != 0) return false;
  if (bytes.size() != kDatagramSize) return false;
  if (std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) return false;
  return bytes[kMagicSize] == static_cast<uint8_t>(local_ >> 8) && bytes[kMagicSize + 1] == static_cast<uint8_t>(local_);
}

}  // namespace video
}  // namespace vexa
