// Follows the slide-show window of a shared presentation application: while
// a PowerPoint or WPS document window is shared, a new full-screen window of
// the same process becomes the source's content, and the document window
// comes back when the show window goes away.
#pragma once

#include <chrono>
#include <memory>

#include "VideoSource/content/video_content.h"

namespace videosource {

class IVideoSource;

class PptMonitor {
 public:
  // The source outlives the monitor.
  explicit PptMonitor(IVideoSource* source, std::chrono::milliseconds poll = std::chrono::milliseconds(500));
  ~PptMonitor();
  PptMonitor(const PptMonitor&) = delete;
  PptMonitor& operator=(const PptMonitor&) = delete;

  // Called by the source after each content change.
  void ChangeContent(std::shared_ptr<IVideoContent> content);
  // Whether the watch thread is running.
  bool IsWatching() const;

  class PptMonitorImpl;

 private:
  std::shared_ptr<PptMonitorImpl> impl_;
};

}  // namespace videosource
