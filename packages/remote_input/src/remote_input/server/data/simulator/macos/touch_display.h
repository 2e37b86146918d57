// Which display remote touch input lands on: the extended display when one
// is active, otherwise the main display.
#pragma once

#include <cstdint>

namespace vexa {
namespace ril {

// Vendor numbers of the extended display.
constexpr uint32_t kExtendDisplayVendor = 8183;
constexpr uint32_t kVirtualDisplayVendor = 505;

// Whether the display of the process's display list is the extended display.
bool IsExtendDisplay(uint32_t display_id);

// The first active extended display, else the main display.
uint32_t ChooseTouchTargetDisplay();

// Display reconfiguration listener: an added extended display becomes the
// target of user_info's adaptor (null: the shared adaptor), a removal makes
// the main display the target.
void DisplayReconfigurationCallBack(uint32_t display_id, uint32_t flags, void* user_info);

}  // namespace ril
}  // namespace vexa
