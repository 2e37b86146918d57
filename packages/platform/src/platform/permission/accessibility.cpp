#include "platform/permission/accessibility.h"

#include "platform/permission/permission_store.h"

namespace platform {

bool AccessibilityTrusted() { return PermissionStore::Get()->AccessibilityTrusted(); }

void SetAccessibilityTrusted(bool trusted) {
  if (auto store = SimulatedPermissions()) store->SetAccessibilityTrusted(trusted);
}

}  // namespace platform
