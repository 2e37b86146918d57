#include "platform/net_wm_icon.h"

namespace platform {

std::optional<IconBitmap> ParseNetWmIcon(const uint32_t* words, size_t count) {
  if (!words) return std::nullopt;
  size_t best_at = 0;
  uint64_t best_area = 0;
  uint32_t best_w = 0;
  uint32_t best_h = 0;
  size_t pos = 0;
  while (count - pos >= 2) {
    uint32_t w = words[pos];
    uint32_t h = words[pos + 1];
    uint64_t area = static_cast<uint64_t>(w) * h;  // cannot overflow 64 bits
    size_t left = count - pos - 2;
    if (area > left) break;  // runs past the property
    if (w > 0 && h > 0 && w <= kMaxIconSide && h <= kMaxIconSide && area > best_area) {
      best_area = area;
      best_at = pos + 2;
      best_w = w;
      best_h = h;
    }
    pos += 2 + static_cast<size_t>(area);
  }
  if (best_area == 0) return std::nullopt;
  IconBitmap icon;
  icon.width = static_cast<int32_t>(best_w);
  icon.height = static_cast<int32_t>(best_h);
  icon.argb.assign(words + best_at, words + best_at + best_area);
  return icon;
}

}  // namespace platform
