// The application's handle of the device-control feature; the feature is
// driven through its own service, so the handle has no operation.
#pragma once

#include <memory>

namespace kvs {

class DeviceControlClientObj;

class DeviceControlClientManager {
 public:
  explicit DeviceControlClientManager(const std::shared_ptr<DeviceControlClientObj>& object);

 private:
  std::weak_ptr<DeviceControlClientObj> object_;
};

}  // namespace kvs
