#include "orrin/manager/device_control_client_manager.h"

#include "orrin/object/device_control_client_obj.h"

namespace kvs {

DeviceControlClientManager::DeviceControlClientManager(const std::shared_ptr<DeviceControlClientObj>& object)
    : object_(object) {}

}  // namespace kvs
