// Sends a numbered beat on its port at a fixed interval (500 ms by default)
// and logs gaps and disorder in the beats received. Runs on the given
// io_context, which must be the port's.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "vexa/executor/life.h"
#include "vexa/network/channel/i_heart_beat.h"

namespace asio {
class io_context;
}

namespace vexa {

class Port;

class SimpleHeartBeat : public IHeartBeat, private v1::Life {
 public:
  static constexpr std::chrono::milliseconds kInterval{500};

  SimpleHeartBeat(asio::io_context& io, std::shared_ptr<Port> port, std::chrono::milliseconds interval = kInterval);
  ~SimpleHeartBeat() override;
  SimpleHeartBeat(const SimpleHeartBeat&) = delete;
  SimpleHeartBeat& operator=(const SimpleHeartBeat&) = delete;

  void Run() override;
  void OnRecvHeartBeat(std::vector<uint8_t>&& payload);

 private:
  struct TimerHolder;

  void SendHeartBeat();
  void StartTimer();
  void ArmRecv();

  std::shared_ptr<Port> port_;
  std::unique_ptr<TimerHolder> timer_;
  std::chrono::milliseconds interval_;
  uint32_t last_received_ = 0;
  uint32_t next_to_send_ = 1;
};

}  // namespace vexa
