#include "orrin/utils/network/network_tools.h"

#include <thread>

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "orrin/utils/network/tcp_probe.h"

namespace kvs::utils {

namespace {
constexpr int kMaxAttempts = 50;
}  // namespace

int NetworkTools::CheckNetworkArrive(const std::string& ip, uint16_t port) {
  stop_ = false;
  if (hooks_.after_clear) hooks_.after_clear();
  if (ip.empty() || port == 0) {
    KVLOGI(kLogTag, "network args errror");
    return 0;
  }
  const Timing timing = timing_;
  const auto now = timing.now ? timing.now : [] { return std::chrono::steady_clock::now(); };
  const auto start = now();
  int result = kTcpProbeFailed;
  int attempts = 0;
  if (!stop_) {
    for (int index = 0;; ++index) {
      if (hooks_.before_attempt) hooks_.before_attempt(index);
      result = CheckIpAndPortReachForTcp(ip, port, int(timing.attempt.count()));
      std::this_thread::sleep_for(timing.pause);
      if (now() - start >= timing.total) {
        KVLOGI(kLogTag, "check network arrive timeout");
        attempts = index;
        break;
      }
      attempts = index + 1;
      if (result == 0 || index == kMaxAttempts - 1 || stop_) break;
    }
  }
  KVLOGI(kLogTag, "tcp ip {} port {} arrive {} ", ip, port, attempts < kMaxAttempts);
  return result;
}

int NetworkTools::CheckIpAndPortReach(const std::string& ip, uint16_t port, ProtocolType type, int timeoutMs) {
  if (type != TCP) return kTcpProbeFailed;
  return CheckIpAndPortReachForTcp(ip, port, timeoutMs);
}

int NetworkTools::CheckIpAndPortReachForTcp(const std::string& ip, uint16_t port, int timeoutMs) {
  TcpProbeLog log;
  log.tag = kLogTag;
  log.exception_as_warning = false;
  log.connect_error_line = true;
  return ProbeTcp(ip, port, timeoutMs, log);
}

}  // namespace kvs::utils
