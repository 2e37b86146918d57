// The process-wide list of shareable windows and the rules that keep windows
// out of it: a window rule matches a substring of the window's name or bundle
// id, a process rule a substring of the owner name. Rules are only added.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VideoSource/content/window_content.h"

namespace videosource {

class WindowContentManager {
 public:
  class WindowContentManagerImpl;

  // Refreshes the list and returns a copy, front to back.
  static std::vector<std::shared_ptr<WindowContent>> GetAvaiableContents();
  // The listed content with that window number; refreshes once on a miss;
  // null when there is none.
  static std::shared_ptr<WindowContent> CreateFromContentId(uint64_t id);
  static void BlockWindow(const std::string& name);
  static void BlockProcess(const std::string& name);
};

}  // namespace videosource
