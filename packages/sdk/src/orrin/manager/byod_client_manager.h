// The application's handle of the BYOD feature; does nothing once the
// feature object is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "orrin/listener/byod_client_listener.h"

namespace kvs {

class BYODClientObj;

class BYODClientManager {
 public:
  explicit BYODClientManager(const std::shared_ptr<BYODClientObj>& object);
  std::vector<utils::BYODDeviceInfo> QueryDeviceList();
  void Start(uint64_t device_id);
  void Stop(uint64_t device_id);
  bool IsReceiverSupport();
  void EnableRotation180(bool enable);
  void SetEnableHookCameraData(bool enable);

 private:
  std::weak_ptr<BYODClientObj> object_;
};

}  // namespace kvs
