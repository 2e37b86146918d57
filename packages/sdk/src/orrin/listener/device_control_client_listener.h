// The application's listener of the device-control feature.
#pragma once

#include <memory>

#include "orrin/controller/function_listener.h"

namespace kvs {

class DeviceControlClientManager;

class IDeviceControlClientListener : public IFunctionListener {
 public:
  void OnStarted() override {}
  void OnStopped() override {}
  void OnEnabled(bool) override {}
  void OnDenied(utils::DeniedReasonCode) override {}
  void OnError(int) override {}
  virtual void OnInitSuccess(std::shared_ptr<DeviceControlClientManager> manager) = 0;
};

}  // namespace kvs
