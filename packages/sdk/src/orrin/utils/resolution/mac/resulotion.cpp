#include "orrin/utils/resolution/mac/resulotion.h"

#include <cstdint>

#include "platform/display_list.h"

namespace kvs::utils {

std::pair<unsigned short, unsigned short> GetResolution() {
  const auto list = platform::DisplayList::Get();
  if (!list) return {0, 0};
  const uint32_t main = list->MainDisplayId();
  uint16_t width = 0;
  uint16_t height = 0;
  double factor = 0;  // stays 0 when no display matches the main id
  for (const auto& display : list->Displays()) {
    if (display.id != 0 && display.id == main) {
      width = static_cast<uint16_t>(display.width);
      height = static_cast<uint16_t>(display.height);
      factor = display.scale;
      break;
    }
  }
  return {static_cast<unsigned short>(static_cast<int>(width * factor)),
          static_cast<unsigned short>(static_cast<int>(height * factor))};
}

}  // namespace kvs::utils
