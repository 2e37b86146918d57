// Listener wrappers of the BYOD service: the proxy hands notices to the
// user's listener on the External unit; the null listener only logs.
#pragma once

#include <memory>
#include <vector>

#include "byod/client/byod_client.h"

namespace vexa {
namespace byod {
namespace client {

class ListenerProxy : public ByodClient::IListener {
 public:
  explicit ListenerProxy(std::shared_ptr<ByodClient::IListener> listener);
  // Called on Core; posts the notice to External with a copy of the list.
  void OnDeviceListChanged(const std::vector<DeviceInfo>& devices) override;

 private:
  std::shared_ptr<ByodClient::IListener> listener_;
};

class NullListener : public ByodClient::IListener {
 public:
  void OnDeviceListChanged(const std::vector<DeviceInfo>& devices) override;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
