// One thing the user can share: a display or a single window.
#pragma once

#include <cstdint>
#include <string>

#include "VideoSource/pixmap/pixmap_utils.h"

namespace videosource {

enum class ContentType : int32_t {
  Screen = 0,
  Window = 1,
};

class IVideoContent {
 public:
  virtual ~IVideoContent() = default;
  virtual ContentType GetType() const = 0;
  virtual uint64_t GetId() const = 0;
  virtual std::string GetName() = 0;
  virtual video_common::Rect GetRect() = 0;
  // One line for the log.
  virtual std::string GetDescription() = 0;
  // Pixels per point.
  virtual float GetScaleFactor() = 0;
};

}  // namespace videosource
