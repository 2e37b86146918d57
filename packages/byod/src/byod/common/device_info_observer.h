// The panel's current device list and camera modes of one client session,
// with signals for devices that appear or disappear and for list changes.
#pragma once

#include <unordered_map>
#include <vector>

#include "byod/common/byod_types.h"
#include "byod/common/observer_base.h"

namespace vexa {
namespace byod {

class DeviceInfoObserver : public ObserverBase {
 public:
  Signal<const DeviceInfo&> DeviceAdded;
  Signal<const DeviceInfo&> DeviceRemoved;
  Signal<const std::vector<DeviceInfo>&> ListChanged;

  // Stores the list sorted by id. Added and Removed fire before the new list
  // is stored, ListChanged after; nothing fires for an equal list.
  void UpdateList(const std::vector<DeviceInfo>& list);
  void UpdateCapabilities(DeviceId id, const std::vector<CameraCapability>& capabilities);

  // The not-found value for an unlisted id.
  DeviceInfo Get(DeviceId id) const;
  std::vector<DeviceInfo> GetList() const;
  bool Exist(DeviceId id) const;
  // Throws std::out_of_range for an id whose modes were never stored.
  std::vector<CameraCapability> GetCameraCapabilities(DeviceId id) const;

 private:
  std::vector<DeviceInfo> list_;
  std::unordered_map<DeviceId, std::vector<CameraCapability>> capabilities_;
};

}  // namespace byod
}  // namespace vexa
