// The device-control feature: adds the device-control client service to
// the transport, so that every later session carries it.
#pragma once

#include <memory>

#include "orrin/listener/device_control_client_listener.h"

namespace vexa::v1 {
class Vexa;
}

namespace vexa::ctrl {
class ControllerClient;
}

namespace kvs {

class DeviceControlClientObj : public std::enable_shared_from_this<DeviceControlClientObj> {
 public:
  DeviceControlClientObj();
  ~DeviceControlClientObj();
  DeviceControlClientObj(const DeviceControlClientObj&) = delete;
  DeviceControlClientObj& operator=(const DeviceControlClientObj&) = delete;

  void Init(std::shared_ptr<IDeviceControlClientListener> listener, std::weak_ptr<vexa::v1::Vexa> session);
  void InitDeviceControlClientObj();

 private:
  std::weak_ptr<vexa::v1::Vexa> session_;
  std::shared_ptr<vexa::ctrl::ControllerClient> client_;
  std::shared_ptr<IDeviceControlClientListener> listener_;
};

}  // namespace kvs
