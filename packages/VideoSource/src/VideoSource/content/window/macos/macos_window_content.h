// A window of the platform's window list as a window content. Identity, name
// and owner are read once when it is made; bounds and state are asked afresh.
#pragma once

#include <cstdint>
#include <string>

#include "VideoSource/content/window_content.h"
#include "platform/window_list.h"

namespace videosource {

class MacosWindowContent : public WindowContent {
 public:
  explicit MacosWindowContent(const platform::WindowInfo& info);

  uint64_t GetId() const override { return window_number_; }
  // The title, or the owner name when the title is empty.
  std::string GetName() override;
  // Zeros when the window has gone.
  video_common::Rect GetRect() override;
  float GetScaleFactor() override { return 1.0f; }
  uint32_t GetPid() override { return owner_pid_; }
  std::string GetProcessName() override { return owner_name_; }
  bool IsMinimized() override;
  // Not thread-safe: fills the icon cache on first success.
  Image FetchIcon() override;

  bool IsThumbnailAvailable();
  std::string GetBundleId() { return bundle_id_; }
  // The platform window is the one this content was made from (not another
  // window that reuses its number).
  bool IsSameWindow(const platform::WindowInfo& info) const {
    return info.number == window_number_ && info.instance == instance_;
  }

 private:
  // The window is still there (and not another one under its number).
  bool Exists();

  uint32_t window_number_;
  std::string title_;
  uint32_t owner_pid_;
  std::string owner_name_;
  Image icon_;
  std::string bundle_id_;
  uint64_t instance_;
};

}  // namespace videosource
