#include "VideoSource/content/window/macos/macos_window_content.h"

#include "VideoSource/platform/macos/platform.h"

namespace videosource {

MacosWindowContent::MacosWindowContent(const platform::WindowInfo& info)
    : window_number_(info.number),
      title_(info.title),
      owner_pid_(info.pid),
      owner_name_(info.owner_name),
      bundle_id_(info.bundle_id),
      instance_(info.instance) {}

std::string MacosWindowContent::GetName() { return title_.empty() ? owner_name_ : title_; }

bool MacosWindowContent::Exists() {
  auto info = platform::WindowList::Get()->Describe(window_number_);
  return info && IsSameWindow(*info);
}

video_common::Rect MacosWindowContent::GetRect() {
  auto info = platform::WindowList::Get()->Describe(window_number_);
  if (!info || !IsSameWindow(*info)) return {};
  return {info->x, info->y, static_cast<int32_t>(info->width), static_cast<int32_t>(info->height)};
}

bool MacosWindowContent::IsMinimized() { return !platform::WindowList::Get()->IsListed(window_number_) || !Exists(); }

bool MacosWindowContent::IsThumbnailAvailable() {
  if (Available("14.0")) return true;
  auto list = platform::WindowList::Get();
  return list->IsListed(window_number_) && list->CanCaptureImage(window_number_) && Exists();
}

Image MacosWindowContent::FetchIcon() {
  if (icon_.data.empty() && Exists()) {
    if (auto icon = platform::WindowList::Get()->Icon(window_number_)) {
      // Bounded by its own size: never rescaled.
      NSImageToImage(&*icon, icon_, ImageSize{static_cast<double>(icon->width), static_cast<double>(icon->height)});
    }
  }
  return icon_;
}

}  // namespace videosource
