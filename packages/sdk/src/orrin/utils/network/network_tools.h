// Whether a receiver accepts TCP connections on its session port: a single
// check, and the retrying check the facade runs before it connects.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kvs::utils {

enum ProtocolType : int {
  TCP = 0,
};

class NetworkTools {
 public:
  // The retrying check's waits.
  struct Timing {
    std::chrono::milliseconds attempt{1000};
    std::chrono::milliseconds pause{100};
    std::chrono::milliseconds total{5000};
    // The clock the total is measured on; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now;
  };
  struct TestHooks {
    // Runs right after the stop flag was cleared.
    std::function<void()> after_clear;
    // Runs before each attempt, with its index.
    std::function<void(int)> before_attempt;
  };

  // Retries for up to about five seconds until the port answers. 0 when a
  // connection was made (also for an empty ip or port 0, which makes no
  // attempt); otherwise the last attempt's value, 255 when none was made.
  int CheckNetworkArrive(const std::string& ip, uint16_t port);
  // 255 for any type but TCP.
  int CheckIpAndPortReach(const std::string& ip, uint16_t port, ProtocolType type, int timeoutMs);
  // 0 when connected; the connect's errno; 255 when the check itself failed.
  int CheckIpAndPortReachForTcp(const std::string& ip, uint16_t port, int timeoutMs);

  // Set by the owner to stop a running CheckNetworkArrive after its attempt.
  std::atomic<bool>& StopFlag() { return stop_; }

  void SetTiming(const Timing& timing) { timing_ = timing; }
  void SetTestHooks(TestHooks hooks) { hooks_ = std::move(hooks); }

 private:
  std::atomic<bool> stop_{false};
  Timing timing_;
  TestHooks hooks_;
};

}  // namespace kvs::utils
