// The statistics feature: frames and bytes sent per window of a little over
// one second, the network delay to the receiver measured once per period by
// a TCP connect, and the names of the capturer and encoder in use.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "orrin/listener/statistics_listener.h"
#include "orrin/utils/network/network_tools.h"

namespace vexa::v1 {
class Vexa;
}

namespace kvs {

class StatisticsObj {
 public:
  struct Timing {
    // Empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now;
    // The pause after each delay measurement.
    std::chrono::nanoseconds period{std::chrono::seconds(1)};
    int probe_timeout_ms = 1000;
  };
  // For objects made from now on.
  static void SetDefaultTiming(const Timing& timing);

  StatisticsObj();
  // Stops and joins the measurement thread, then tells the listener.
  ~StatisticsObj();
  StatisticsObj(const StatisticsObj&) = delete;
  StatisticsObj& operator=(const StatisticsObj&) = delete;

  void SetTiming(const Timing& timing);
  // The session is not used.
  void Init(std::weak_ptr<IStatisticstener> listener, std::weak_ptr<vexa::v1::Vexa> session);
  // Starts the measurement thread once.
  void Start();
  // An empty ip or port 0: no address.
  void SetRemoteIpPort(const std::string& ip, uint16_t port);
  void FrameSendCb(const uint8_t* data, uint32_t size);
  void EncoderChanged(const std::string& name);
  void CapturerChanged(const std::string& name);
  void NetWorkDelayTask();

 private:
  std::chrono::steady_clock::time_point Now() const;
  void Run();

  std::atomic<bool> running_{false};
  std::mutex address_mutex_;
  std::string remote_ip_;
  uint16_t remote_port_ = 0;
  // Touched by the output thread alone.
  uint32_t frame_count_ = 0;
  uint32_t byte_count_ = 0;
  std::chrono::steady_clock::time_point window_start_{};
  std::weak_ptr<IStatisticstener> listener_;
  Timing timing_;
  std::mutex sleep_mutex_;
  std::condition_variable sleep_cv_;
  std::thread thread_;
  utils::NetworkTools network_tools_;
};

}  // namespace kvs
