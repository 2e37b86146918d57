// Information records of the RandR monitors that stand for virtual displays:
// such monitors claim no output, so there is no EDID to read them from.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/display_list.h"

namespace platform {
namespace x11 {

void RegisterVirtualMonitor(uint32_t id, const DisplayInformation& information);
void UnregisterVirtualMonitor(uint32_t id);
std::optional<DisplayInformation> VirtualMonitorInformation(uint32_t id);

}  // namespace x11
}  // namespace platform
