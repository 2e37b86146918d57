// A display as a shareable content, with the applications and processes
// whose windows a capture of it leaves out (filled by the code that prepares
// a share).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "VideoSource/content/video_content.h"

namespace videosource {

class ScreenContent : public IVideoContent {
 public:
  ContentType GetType() const override { return ContentType::Screen; }
  std::string GetDescription() override;
  virtual bool IsPrimary() = 0;

  std::vector<std::string> GetExcludeApps() const { return exclude_apps; }
  std::set<int32_t> GetExcludePids() const { return exclude_pids; }

  std::vector<std::string> exclude_apps;
  std::set<int32_t> exclude_pids;
};

}  // namespace videosource
