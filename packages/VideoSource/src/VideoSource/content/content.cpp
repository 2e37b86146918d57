#include <fmt/format.h>

#include "VideoSource/content/screen_content.h"
#include "VideoSource/content/window_content.h"

namespace videosource {

std::string ScreenContent::GetDescription() {
  video_common::Rect r = GetRect();
  std::string id = std::to_string(GetId());
  std::string name = GetName();
  float scale = GetScaleFactor();
  bool primary = IsPrimary();
  std::string pids;
  for (int32_t pid : exclude_pids) pids += (pids.empty() ? "" : ", ") + std::to_string(pid);
  return fmt::format(
      "type = Screen, id = {}, title = {}, rect = ({}, {}), {}x{}, scale factor = {}, primary: {}, exclude apps = "
      "{}, exclude pids = {}",
      id, name, r.x, r.y, r.width, r.height, scale, primary, fmt::join(exclude_apps, ", "), pids);
}

std::string WindowContent::GetDescription() {
  video_common::Rect r = GetRect();
  return fmt::format(
      "type = Window, id = {}, title = {}, rect = ({}, {}), {}x{}, pid = {}, process name = {}, scale factor = {}",
      GetId(), GetName(), r.x, r.y, r.width, r.height, GetPid(), GetProcessName(), GetScaleFactor());
}

}  // namespace videosource
