// Advertises a packet: its header, then its payload encrypted.
#pragma once

#include <functional>
#include <memory>

#include "ble_sdk/protocol/error_code.h"
#include "ble_sdk/protocol/packet.h"

namespace ble {

class Broadcaster {
 public:
  Broadcaster();
  ~Broadcaster();
  Broadcaster(const Broadcaster&) = delete;
  Broadcaster& operator=(const Broadcaster&) = delete;

  // Replaces what is advertised; a packet with an empty payload is not sent.
  void Start(std::unique_ptr<IPacket> packet);
  void Stop();
  void SetErrorHandler(std::function<void(ErrorCode)> handler);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ble
