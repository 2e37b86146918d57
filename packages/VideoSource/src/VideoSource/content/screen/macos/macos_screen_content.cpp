#include "VideoSource/content/screen/macos/macos_screen_content.h"

namespace videosource {

MacosScreenContent::MacosScreenContent(uint32_t display_id) : display_id_(display_id) {
  for (const auto& d : platform::DisplayList::Get()->Displays()) {
    if (d.id == display_id) {
      screen_ = d;
      name_ = d.name;
      break;
    }
  }
}

video_common::Rect MacosScreenContent::GetRect() {
  if (screen_) {
    return {0, 0, static_cast<int32_t>(screen_->width * screen_->scale),
            static_cast<int32_t>(screen_->height * screen_->scale)};
  }
  // Without a display object the current size, unscaled.
  for (const auto& d : platform::DisplayList::Get()->Displays()) {
    if (d.id == display_id_) return {0, 0, d.width, d.height};
  }
  return {};
}

float MacosScreenContent::GetScaleFactor() { return screen_ ? static_cast<float>(screen_->scale) : 0.0f; }

bool MacosScreenContent::IsPrimary() { return display_id_ == platform::DisplayList::Get()->MainDisplayId(); }

}  // namespace videosource
