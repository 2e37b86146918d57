// The _NET_WM_ICON parser over arbitrary property words.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/net_wm_icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint32_t> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
  auto icon = platform::ParseNetWmIcon(words.data(), words.size());
  if (icon && icon->argb.size() != static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height)) {
    __builtin_trap();
  }
  return 0;
}
