// What the application hears about the connection to its receiver.
#pragma once

#include <cstdint>
#include <system_error>

namespace kvs {

class IConnectListener {
 public:
  virtual ~IConnectListener() = default;
  // 0: connected; otherwise the failure code.
  virtual void OnConnected(int error) = 0;
  // Always the last call of a disconnect.
  virtual void OnDisconnected() = 0;
  virtual void OnError(int error) = 0;
  virtual void OnDisconnected(std::error_code ec) { (void)ec; }
  virtual void OnRequestSafeCode() = 0;
  virtual void OnHeartBeatLostDurationChanged(uint32_t ms) = 0;
  // The reachability check before a connect by code: 0 when the address
  // answered, and how long the check took.
  virtual void OnConnectCheckNetwork(uint32_t result, uint32_t elapsedMs) = 0;
};

}  // namespace kvs
