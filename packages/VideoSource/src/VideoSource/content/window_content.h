// A single window as a shareable content.
#pragma once

#include <cstdint>
#include <string>

#include "VideoSource/content/image.h"
#include "VideoSource/content/video_content.h"

namespace videosource {

class WindowContent : public IVideoContent {
 public:
  ContentType GetType() const override { return ContentType::Window; }
  std::string GetDescription() override;
  virtual uint32_t GetPid() = 0;
  virtual std::string GetProcessName() = 0;
  virtual bool IsMinimized() = 0;
  virtual Image FetchIcon() = 0;
};

}  // namespace videosource
