#include "connection/connector/tcp_connector/tcp_connector.h"

#include <chrono>
#include <thread>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"
#include "utils/network_tools.h"

namespace connection {

using utils::kLogTag;

namespace {
constexpr int kNoProbe = 255;
}

TcpConnector::TcpConnector(const IpInfo& info, uint32_t retry, uint32_t interval)
    : IConnector(kStepTcpCheck), ip_info(info), retry_count(retry), interval_ms(interval) {}

int TcpConnector::SyncConnect() {
  if (ip_info.ip.empty() || ip_info.port == 0) return 2;
  KVLOGI(kLogTag, "start tcp conector {} {}", ip_info.ip, ip_info.port);
  cancelled = false;
  const int r = CheckNetworkArrive();
  if (r != 0) KVLOGE(kLogTag, "check tcp {} {} error, ret {}", ip_info.ip, ip_info.port, r);
  if (cancelled) return 1;
  if (!RunHook(r)) return 1;
  if (!next) return 1;
  return next->SyncConnect();
}

void TcpConnector::Cancel() {
  cancelled = true;
  if (next) next->Cancel();
}

int TcpConnector::CheckNetworkArrive() {
  if (ip_info.ip.empty() || ip_info.port == 0) {
    KVLOGE(kLogTag, "network args errror");
    return kNoProbe;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::chrono::milliseconds(static_cast<uint64_t>(retry_count) * interval_ms);
  int result = kNoProbe;
  uint32_t attempts = 0;
  while (attempts < retry_count && !cancelled) {
    std::this_thread::sleep_for(std::chrono::milliseconds(interval_ms));
    if (std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start) >= budget) {
      KVLOGI(kLogTag, "check network arrive timeout");
      break;
    }
    result = utils::NetworkTools::CheckIpAndPortReach(ip_info.ip, ip_info.port, utils::TCP, probe_timeout_ms);
    ++attempts;
    if (result == 0) break;
  }
  KVLOGI(kLogTag, "tcp ip {} port {} arrive {} errorcode {}", ip_info.ip, ip_info.port, attempts < retry_count,
         result);
  return result;
}

}  // namespace connection
