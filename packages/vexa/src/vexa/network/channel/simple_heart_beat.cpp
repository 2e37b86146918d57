#include "vexa/network/channel/simple_heart_beat.h"

#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/data/packet/heart_beat_packet.h"
#include "vexa/log_tag.h"
#include "vexa/network/station/port.h"

namespace vexa {

struct SimpleHeartBeat::TimerHolder {
  explicit TimerHolder(asio::io_context& io) : timer(io) {}
  asio::steady_timer timer;
};

SimpleHeartBeat::SimpleHeartBeat(asio::io_context& io, std::shared_ptr<Port> port, std::chrono::milliseconds interval)
    : port_(std::move(port)), timer_(std::make_unique<TimerHolder>(io)), interval_(interval) {}

SimpleHeartBeat::~SimpleHeartBeat() = default;

void SimpleHeartBeat::Run() {
  SendHeartBeat();
  ArmRecv();
}

void SimpleHeartBeat::ArmRecv() {
  port_->Recv(Guard([this](std::vector<std::vector<uint8_t>>&& batch) {
    for (auto& payload : batch) OnRecvHeartBeat(std::move(payload));
    ArmRecv();
  }));
}

void SimpleHeartBeat::SendHeartBeat() {
  const uint32_t n = next_to_send_++;
  auto beat = std::make_shared<std::vector<uint8_t>>(Serialize(HeartBeatV2Packet(n)));
  port_->Send(beat, Guard([this, n](bool) {
    if (n <= 10 || n % 100 == 0) {
      KVLOGI(kLogTag, "[{}] Send No.{} heart beat", port_->GetPid(), n);
    } else {
      KVLOGT(kLogTag, "[{}] Send No.{} heart beat", port_->GetPid(), n);
    }
    if (n == 1) StartTimer();
  }));
}

void SimpleHeartBeat::StartTimer() {
  timer_->timer.expires_after(interval_);
  timer_->timer.async_wait(Guard([this](const std::error_code& ec) {
    if (ec) {
      KVLOGE(kLogTag, "Error({}) when async_wait: {}", ec.value(), ec.message());
      return;
    }
    SendHeartBeat();
    StartTimer();
  }));
}

void SimpleHeartBeat::OnRecvHeartBeat(std::vector<uint8_t>&& payload) {
  const uint32_t pid = port_->GetPid();
  HeartBeatV2Packet beat;
  const uint32_t r = Deserialize(payload.data(), payload.size(), beat) ? beat.seq : 0;
  KVLOGT(kLogTag, "[{}] Receive No.{} heart beat", pid, r);
  if (r > last_received_) {
    if (last_received_ == 0) KVLOGI(kLogTag, "[{}] Heart beat is enabled", pid);
    if (r != last_received_ + 1) {
      KVLOGE(kLogTag, "[{}] Heart beat [{}, {}] lost, count: {} ", pid, last_received_ + 1, r - 1,
             r - last_received_ - 1);
    }
    last_received_ = r;
    if (r <= 9 || r % 100 == 0) KVLOGI(kLogTag, "[{}] Receive No.{} heart beat", pid, r);
    return;
  }
  KVLOGE(kLogTag, "[{}] current seq No.({}) is <= received seq No.({})", pid, r, last_received_);
}

}  // namespace vexa
