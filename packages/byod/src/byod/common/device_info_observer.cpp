#include "byod/common/device_info_observer.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace byod {

namespace {


bool ById(const DeviceInfo& a, const DeviceInfo& b) { return a.id < b.id; }

std::vector<DeviceInfo> SortedById(std::vector<DeviceInfo> list) {
  std::sort(list.begin(), list.end(), ById);
  return list;
}

}  // namespace

void DeviceInfoObserver::UpdateList(const std::vector<DeviceInfo>& list) {
  auto next = SortedById(list);
  const auto previous = SortedById(list_);
  if (next == previous) return;

  std::vector<DeviceInfo> added;
  std::set_difference(next.begin(), next.end(), previous.begin(), previous.end(), std::back_inserter(added), ById);
  std::vector<DeviceInfo> removed;
  std::set_difference(previous.begin(), previous.end(), next.begin(), next.end(), std::back_inserter(removed), ById);
  for (const auto& device : added) DeviceAdded(device);
  for (const auto& device : removed) DeviceRemoved(device);

  list_ = std::move(next);
  // A copy: a slot may update the list again.
  const auto stored = list_;
  ListChanged(stored);
}

void DeviceInfoObserver::UpdateCapabilities(DeviceId id, const std::vector<CameraCapability>& capabilities) {
  capabilities_[id] = capabilities;
  KVLOGI(kLogTag, "Camera capabilities for device_id={}, total count={}", id, capabilities.size());
  for (size_t i = 0; i < capabilities.size(); ++i) {
    std::string text;
    try {
      text = ToString(capabilities[i]);
    } catch (const std::exception& e) {
      text = e.what();
    }
    KVLOGI(kLogTag, "\t\t[{}] camera capability: {}", i, text);
  }
}

DeviceInfo DeviceInfoObserver::Get(DeviceId id) const {
  auto it = std::find_if(list_.begin(), list_.end(), [id](const DeviceInfo& d) { return d.id == id; });
  return it == list_.end() ? DeviceInfo::NotFound() : *it;
}

std::vector<DeviceInfo> DeviceInfoObserver::GetList() const { return list_; }

bool DeviceInfoObserver::Exist(DeviceId id) const {
  return std::any_of(list_.begin(), list_.end(), [id](const DeviceInfo& d) { return d.id == id; });
}

std::vector<CameraCapability> DeviceInfoObserver::GetCameraCapabilities(DeviceId id) const {
  auto it = capabilities_.find(id);
  if (it == capabilities_.end()) throw std::out_of_range("unordered_map::at: key not found");
  return it->second;
}

}  // namespace byod
}  // namespace vexa
