#include "platform/permission/accessibility.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> g_trusted{true};
}  // namespace

bool AccessibilityTrusted() { return g_trusted.load(); }

void SetAccessibilityTrusted(bool trusted) { g_trusted.store(trusted); }

}  // namespace platform
