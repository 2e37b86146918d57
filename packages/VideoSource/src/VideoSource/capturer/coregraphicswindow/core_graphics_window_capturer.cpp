#include "VideoSource/capturer/coregraphicswindow/core_graphics_window_capturer.h"

#include <chrono>
#include <cmath>

#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/content/window_content.h"
#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "kvlog/log_fmt.h"
#include "platform/capture/screen_capture.h"
#include "platform/window_list.h"

namespace videosource {

namespace {
constexpr char kWindowCapturerName[] = "Core Graphics Window";
constexpr char kStatusItemClone[] = "System Status Item Clone";
}  // namespace

std::string CoreGraphicsWindowCapturer::Builder::GetName() const { return kWindowCapturerName; }

int32_t CoreGraphicsWindowCapturer::Builder::GetPriority(const CaptureOption&) { return 80; }

std::unique_ptr<IVideoCapturer> CoreGraphicsWindowCapturer::Builder::Build(std::shared_ptr<MacosResource> resource,
                                                                           std::shared_ptr<IVideoContent> content,
                                                                           const CaptureOption& option) {
  if (!content || content->GetType() != ContentType::Window) return nullptr;
  return std::make_unique<CoreGraphicsWindowCapturer>(std::move(resource),
                                                      std::static_pointer_cast<WindowContent>(content), option);
}

CoreGraphicsWindowCapturer::CoreGraphicsWindowCapturer(std::shared_ptr<MacosResource> resource,
                                                       std::shared_ptr<WindowContent> content,
                                                       const CaptureOption& option)
    : resource_(std::move(resource)), content_(std::move(content)), option_(option) {}

std::string CoreGraphicsWindowCapturer::GetName() const { return kWindowCapturerName; }

std::shared_ptr<IVideoContent> CoreGraphicsWindowCapturer::GetContent() const { return content_; }

bool CoreGraphicsWindowCapturer::SetCaptureCursorEnabled(bool enabled) {
  option_.capture_cursor = enabled;
  return true;
}

bool CoreGraphicsWindowCapturer::QueryContentAvailability() {
  if (content_->IsMinimized()) {
    KVLOGI("VIDEO_SOURCE", "Window is minimized");
    return false;
  }
  const uint64_t id = content_->GetId();
  for (const auto& w : platform::WindowList::Get()->Windows()) {
    if (w.number == id) return true;
  }
  return false;
}

bool CoreGraphicsWindowCapturer::IsClosed() {
  auto info = platform::WindowList::Get()->Describe(static_cast<uint32_t>(content_->GetId()));
  if (!info || info->number != content_->GetId()) return true;
  // A window that reuses the number is another window.
  if (auto* macos = dynamic_cast<MacosWindowContent*>(content_.get())) return !macos->IsSameWindow(*info);
  return false;
}

bool CoreGraphicsWindowCapturer::IsNeedDiscardFrame() {
  auto info = platform::WindowList::Get()->Describe(static_cast<uint32_t>(content_->GetId()));
  return info && !info->title.empty() && info->title == kStatusItemClone;
}

std::shared_ptr<IPixmap> CoreGraphicsWindowCapturer::Capture() {
  if (IsClosed() || content_->IsMinimized() || IsNeedDiscardFrame()) return nullptr;
  auto capture = platform::ScreenCapture::Get();
  const video_common::Rect rect = content_->GetRect();
  auto image = capture->ImageOfWindow(static_cast<uint32_t>(content_->GetId()));
  if (!image || image->width == 0 || image->height == 0) return nullptr;
  const auto width = static_cast<uint16_t>(image->width);
  const auto height = static_cast<uint16_t>(image->height);

  std::optional<platform::CursorImage> cursor;
  platform::DrawRect cursor_rect;
  // A window without width has no image scale: no cursor.
  if (option_.capture_cursor && rect.width != 0) {
    cursor = capture->Cursor();
    auto pointer = capture->Pointer();
    if (cursor && pointer) {
      const auto lx = static_cast<int32_t>(pointer->x);
      const auto ly = static_cast<int32_t>(pointer->y);
      const auto size_w = static_cast<int32_t>(cursor->image.width);
      const auto size_h = static_cast<int32_t>(cursor->image.height);
      const int32_t screen_height = platform::ScreenCapture::DisplayPixelsHigh(0);
      const int32_t window_bottom = screen_height - (rect.y + rect.height);
      const float f = static_cast<float>(width) / static_cast<float>(rect.width);
      cursor_rect.x = double(f) * (double(lx) - cursor->hot_x - rect.x);
      cursor_rect.y = double(f) * (double(ly) + cursor->hot_y - size_h - window_bottom);
      cursor_rect.width = f * static_cast<float>(size_w);
      cursor_rect.height = f * static_cast<float>(size_h);
    } else {
      cursor.reset();
    }
  }
  platform::ImageView cursor_view;
  if (cursor) cursor_view = cursor->image.View();
  auto pixmap = std::make_shared<CVPixelPixmap>(resource_, width, height, video_common::kFourCCBGRA, image->View(),
                                                cursor ? &cursor_view : nullptr, cursor_rect);
  pixmap->SetTimestamp(std::chrono::steady_clock::now());
  return pixmap;
}

}  // namespace videosource
