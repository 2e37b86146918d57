// The application's listener of the BYOD feature and the device record it
// is given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrin/controller/function_listener.h"

namespace virtual_device {
class IVideoFrame;
class IAudioFrame;
}  // namespace virtual_device

namespace kvs {

namespace utils {

// The receiver's device type, passed through: 1 camera, 2 microphone.
using BYODDataType = uint32_t;

struct BYODDeviceInfo {
  uint64_t id = 0;
  BYODDataType type = 0;
  std::string name;
};

}  // namespace utils

class BYODClientManager;

class IBYODClientListener : public IFunctionListener {
 public:
  void OnStarted() override {}
  void OnStopped() override {}
  void OnEnabled(bool) override {}
  void OnDenied(utils::DeniedReasonCode) override {}
  void OnError(int) override {}
  virtual void OnInitSuccess(std::shared_ptr<BYODClientManager> manager) = 0;
  virtual void OnStarted(uint64_t device_id) = 0;
  virtual void OnStopped(uint64_t device_id) = 0;
  // -1: the virtual device could not be initialised; 8: no usable camera
  // mode; otherwise the virtual device's or the BYOD session's code.
  virtual void OnError(uint64_t device_id, int code) = 0;
  virtual void OnCameraDataUpdate(std::shared_ptr<virtual_device::IVideoFrame> frame) = 0;
  virtual void OnMicDataUpdate(std::shared_ptr<virtual_device::IAudioFrame> frame) = 0;
  // Every device the receiver reports, unfiltered.
  virtual void OnDeviceListChanged(std::vector<utils::BYODDeviceInfo> devices) = 0;
};

}  // namespace kvs
