// The protocol layer over a watcher: checks the header, decrypts the payload
// and hands it, turned into its packet class, to the handler registered for
// its packet id.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ble_sdk/observer/watcher.h"

namespace ble {

class Observer {
 public:
  using PayloadHandler = std::function<void(const std::vector<uint8_t>& payload, int rssi)>;

  Observer();
  explicit Observer(std::unique_ptr<IWatcher> watcher);
  ~Observer();
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  void Start();
  void Stop();
  void SetErrorHandler(std::function<void(ErrorCode)> handler);

  // Handlers are registered before Start; a second one for an id replaces it.
  template <typename Packet>
  void Register(std::function<void(const Packet&, int rssi)> handler) {
    RegisterPayload(Packet().PacketId(), [handler = std::move(handler)](const std::vector<uint8_t>& payload, int rssi) {
      handler(Packet::Deserialize(payload), rssi);
    });
  }

 private:
  void RegisterPayload(uint8_t id, PayloadHandler handler);

  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ble
