#include "platform/permission/permission_store.h"

#include <mutex>
#include <vector>

#include "platform/backend.h"

namespace platform {

namespace {
std::mutex g_store_mutex;
std::shared_ptr<PermissionStore> g_store;
}  // namespace

bool SimulatedPermissionStore::PromptAccessibility() {
  ++accessibility_prompts_;
  return trusted_.load();
}

std::shared_ptr<PermissionStore> PermissionStore::Get() {
  std::lock_guard<std::mutex> lock(g_store_mutex);
  if (!g_store) {
    std::vector<BackendBuilder<PermissionStore>> builders{
        {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedPermissionStore>(); }},
    };
    g_store = ChooseBackend<PermissionStore>("PERMISSIONS", builders);
    if (!g_store) g_store = std::make_shared<SimulatedPermissionStore>();
  }
  return g_store;
}

std::shared_ptr<PermissionStore> PermissionStore::Set(std::shared_ptr<PermissionStore> store) {
  std::lock_guard<std::mutex> lock(g_store_mutex);
  std::swap(g_store, store);
  return store;
}

std::shared_ptr<SimulatedPermissionStore> SimulatedPermissions() {
  return std::dynamic_pointer_cast<SimulatedPermissionStore>(PermissionStore::Get());
}

}  // namespace platform
