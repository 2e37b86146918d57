// Whether this program may post input events to other programs (the
// accessibility permission), as the permission store answers it.
#pragma once

namespace platform {

bool AccessibilityTrusted();
// For tests: grants or withdraws the permission for the process.
void SetAccessibilityTrusted(bool trusted);

}  // namespace platform
