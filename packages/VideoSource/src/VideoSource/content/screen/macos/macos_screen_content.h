// A display of the platform's display list as a screen content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VideoSource/content/screen_content.h"
#include "platform/display_list.h"

namespace videosource {

class MacosScreenContent : public ScreenContent {
 public:
  explicit MacosScreenContent(uint32_t display_id);

  uint64_t GetId() const override { return display_id_; }
  std::string GetName() override { return name_; }
  // The display's size in device pixels, at origin 0, 0.
  video_common::Rect GetRect() override;
  float GetScaleFactor() override;
  bool IsPrimary() override;

 private:
  uint32_t display_id_;
  std::optional<platform::DisplayInfo> screen_;  // the display when it was made
  std::string name_;
};

}  // namespace videosource
