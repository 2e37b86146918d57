// The process-wide list of shareable displays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VideoSource/content/screen_content.h"

namespace videosource {

class ScreenContentManager {
 public:
  class ScreenContentManagerImpl;

  // The main display's content.
  static std::shared_ptr<ScreenContent> GetDefaultScreenContent();
  // Refreshes the list and returns a copy (at most 4 displays).
  static std::vector<std::shared_ptr<ScreenContent>> GetAvaiableContents();
  // The listed content with that id (0: the main display); refreshes once on
  // a miss; null when there is none.
  static std::shared_ptr<ScreenContent> CreateFromContentId(uint64_t id);
};

}  // namespace videosource
