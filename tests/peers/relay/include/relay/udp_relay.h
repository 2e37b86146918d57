// A switchable UDP relay on 127.0.0.1 for tests: datagrams from any sender
// go to the target; datagrams from the target go back to the last other
// sender. Switched off, it reads and drops everything. One thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace test_relay {

class UdpRelay {
 public:
  // Binds 127.0.0.1:listenPort (0: ephemeral). Throws when it cannot bind.
  UdpRelay(const std::string& targetIp, uint16_t targetPort, uint16_t listenPort = 0);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  uint16_t Port() const;
  void SetOn(bool on);
  // Drops every n-th datagram from the target (0: none).
  void SetDropEvery(uint32_t n);
  // Drops every n-th datagram toward the target (0: none).
  void SetDropEveryToTarget(uint32_t n);
  uint64_t Forwarded() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace test_relay
