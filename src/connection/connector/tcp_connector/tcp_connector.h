// Waits until an address accepts TCP connections: up to retry_count probes,
// each after a pause of interval_ms, within retry_count x interval_ms.
#pragma once

#include <cstdint>

#include "connection/connector/iconnector.h"
#include "connection/device_info.h"

namespace connection {

class TcpConnector : public IConnector {
 public:
  TcpConnector(const IpInfo& ip_info, uint32_t retry_count, uint32_t interval_ms);

  int SyncConnect() override;
  void Cancel() override;
  // 0 when a probe connected; else the last probe's code (255 without one).
  int CheckNetworkArrive();

  IpInfo ip_info;
  uint32_t retry_count;
  uint32_t interval_ms;
  // The limit of one probe.
  int probe_timeout_ms = 1000;
};

}  // namespace connection
