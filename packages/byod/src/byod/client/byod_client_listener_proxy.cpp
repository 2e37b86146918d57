#include "byod/client/byod_client_listener_proxy.h"

#include <utility>

#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace byod {
namespace client {

ListenerProxy::ListenerProxy(std::shared_ptr<ByodClient::IListener> listener) : listener_(std::move(listener)) {}

void ListenerProxy::OnDeviceListChanged(const std::vector<DeviceInfo>& devices) {
  auto* executor = vexa::v1::Executor::Current();
  auto task = [devices, listener = listener_] {
    KVLOGI(kLogTag, "on device list changed, {} devices:", devices.size());
    for (size_t i = 0; i < devices.size(); ++i) KVLOGI(kLogTag, "[{}]device info, {}", i, ToString(devices[i]));
    listener->OnDeviceListChanged(devices);
  };
  if (executor) {
    executor->Callback("ByodClient::OnDeviceListChanged", std::move(task));
  } else {
    task();
  }
}

void NullListener::OnDeviceListChanged(const std::vector<DeviceInfo>&) {
  KVLOGW(kLogTag, "NullListener, {}", "OnDeviceListChanged");
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
