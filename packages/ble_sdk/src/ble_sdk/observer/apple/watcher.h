// The watcher over the platform's central manager: scans for advertisements
// of service UUID 0x7382, reporting every repeat, and passes on the service
// data stored under that UUID with the two magic bytes in front.
#pragma once

#include <memory>

#include "ble_sdk/observer/watcher.h"

namespace ble {

class Watcher : public IWatcher {
 public:
  Watcher();
  ~Watcher() override;
  void Start() override;
  void Stop() override;
  void SetServiceDataHandler(std::function<void(const std::vector<uint8_t>& data, int rssi)> handler) override;
  // This watcher reads service data only; the handler is not kept.
  void SetLocalNameHandler(
      std::function<void(const std::string& local_name, const std::vector<uint8_t>& service_uuid, int rssi)>
          handler) override;
  void SetErrorHandler(std::function<void(ErrorCode)> handler) override;

  class WatcherImpl;

 private:
  std::unique_ptr<WatcherImpl> impl_;
};

}  // namespace ble
