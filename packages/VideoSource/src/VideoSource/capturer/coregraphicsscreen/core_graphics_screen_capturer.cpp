#include "VideoSource/capturer/coregraphicsscreen/core_graphics_screen_capturer.h"

#include <spsc_queue/spsc_queue.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "VideoSource/content/screen_content.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/platform/macos/platform.h"
#include "kvlog/log_fmt.h"
#include "platform/capture/screen_capture.h"
#include "platform/display_list.h"
#include "platform/serial_queue.h"

namespace videosource {

namespace {
constexpr char kScreenName[] = "Core Graphics Screen";
constexpr char kPrivateName[] = "Core Graphics Screen In Private";
constexpr size_t kScreenMaxDisplays = 4;
constexpr int kScreenQueueDepth = 4;
constexpr std::chrono::milliseconds kScreenCaptureWait{10};

// A count-0 semaphore signalled once per Stopped status.
class Semaphore {
 public:
  void Signal() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    cv_.notify_one();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int count_ = 0;
};

bool DisplayIsActive(uint64_t id) {
  auto displays = platform::DisplayList::Get()->Displays();
  if (displays.size() > kScreenMaxDisplays) displays.resize(kScreenMaxDisplays);
  return std::any_of(displays.begin(), displays.end(), [id](const auto& d) { return d.id == id; });
}
}  // namespace

// ---- display-stream capturer ----

class CoreGraphicsScreenCapturer::Impl {
 public:
  using FrameQueue = spsc_queue::SpscQueue<std::shared_ptr<CVPixelPixmap>>;

  explicit Impl(std::shared_ptr<MacosResource> r)
      : resource(std::move(r)), handler_queue(std::make_shared<platform::SerialQueue>()), frames(15) {}

  // Runs on the handler queue.
  void OnFrame(platform::FrameStatus status, platform::PixelBuffer* buffer, platform::DisplayStreamUpdate* update) {
    if (status == platform::FrameStatus::Stopped) {
      stop_semaphore.Signal();
      return;
    }
    if (buffer == nullptr) return;
    auto pixmap = std::make_shared<CVPixelPixmap>(resource, buffer);
    pixmap->SetDisplayStreamUpdate(update);
    pixmap->SetTimestamp(std::chrono::steady_clock::now());
    frames.enqueue(std::move(pixmap));
    frame_notify();
  }

  std::shared_ptr<MacosResource> resource;
  std::shared_ptr<ScreenContent> content;
  CaptureOption option;
  std::unique_ptr<platform::DisplayStream> stream;
  bool started = false;
  Semaphore stop_semaphore;
  std::shared_ptr<platform::SerialQueue> handler_queue;
  FrameQueue frames;
  FrameNotify frame_notify;
};

std::string CoreGraphicsScreenCapturer::Builder::GetName() const { return kScreenName; }

int32_t CoreGraphicsScreenCapturer::Builder::GetPriority(const CaptureOption&) { return 80; }

std::unique_ptr<IVideoCapturer> CoreGraphicsScreenCapturer::Builder::Build(std::shared_ptr<MacosResource> resource,
                                                                           std::shared_ptr<IVideoContent> content,
                                                                           const CaptureOption& option) {
  auto capturer = std::make_unique<CoreGraphicsScreenCapturer>(std::move(resource));
  if (!capturer->Init(std::move(content), option)) return nullptr;
  return capturer;
}

CoreGraphicsScreenCapturer::CoreGraphicsScreenCapturer(std::shared_ptr<MacosResource> resource)
    : impl_(std::make_shared<Impl>(std::move(resource))) {}

CoreGraphicsScreenCapturer::~CoreGraphicsScreenCapturer() {
  SetFrameNotify(nullptr);
  if (impl_->stream) {
    // A stream that never started delivers no Stopped status: no wait.
    if (impl_->started) {
      KVLOGI("VIDEO_SOURCE", "DisplayStream stop");
      if (impl_->stream->Stop() == platform::kCaptureSuccess) impl_->stop_semaphore.Wait();
      // The handler that signalled has returned too.
      impl_->handler_queue->Sync([] {});
    }
    impl_->stream.reset();
    if (impl_->started) KVLOGI("VIDEO_SOURCE", "DisplayStream finish stop");
  }
}

bool CoreGraphicsScreenCapturer::Init(std::shared_ptr<IVideoContent> content, const CaptureOption& option) {
  if (!content || content->GetType() != ContentType::Screen) return false;
  impl_->content = std::static_pointer_cast<ScreenContent>(content);
  if (!impl_->content->GetExcludeApps().empty() || !impl_->content->GetExcludePids().empty()) return false;
  impl_->option = option;
  if (!SetupDisplayStream()) return false;
  int32_t error = impl_->stream->Start();
  if (error != platform::kCaptureSuccess) {
    KVLOGE("VIDEO_SOURCE", "Error({}) when CGDisplayStreamStart", error);
    return false;
  }
  impl_->started = true;
  return true;
}

bool CoreGraphicsScreenCapturer::SetupDisplayStream() {
  const auto id = static_cast<uint32_t>(impl_->content->GetId());
  const video_common::Rect rect = impl_->content->GetRect();
  if (rect.width <= 0 || rect.height <= 0) return false;
  platform::DisplayStreamProperties properties;
  properties.queue_depth = kScreenQueueDepth;
  properties.minimum_frame_time = 1.0 / static_cast<double>(impl_->option.frame_rate);
  properties.preserve_aspect_ratio = false;
  properties.show_cursor = impl_->option.capture_cursor;
  const platform::PixelFormatType format = impl_->option.output_format_allways_bgra
                                               ? platform::kPixelFormat32BGRA
                                               : platform::kPixelFormat420YpCbCr8BiPlanar;
  std::weak_ptr<Impl> weak = impl_;
  impl_->stream = platform::ScreenCapture::Get()->CreateDisplayStream(
      id, static_cast<uint32_t>(rect.width), static_cast<uint32_t>(rect.height), format, properties,
      impl_->handler_queue,
      [weak](platform::FrameStatus status, uint64_t, platform::PixelBuffer* buffer,
             platform::DisplayStreamUpdate* update) {
        if (auto impl = weak.lock()) impl->OnFrame(status, buffer, update);
      });
  return impl_->stream != nullptr;
}

std::string CoreGraphicsScreenCapturer::GetName() const { return kScreenName; }

std::shared_ptr<IVideoContent> CoreGraphicsScreenCapturer::GetContent() const { return impl_->content; }

bool CoreGraphicsScreenCapturer::SetCaptureCursorEnabled(bool) { return false; }

bool CoreGraphicsScreenCapturer::QueryContentAvailability() {
  return impl_->content && DisplayIsActive(impl_->content->GetId());
}

std::shared_ptr<IPixmap> CoreGraphicsScreenCapturer::Capture() {
  std::shared_ptr<CVPixelPixmap> pixmap;
  while (impl_->frames.size_approx() > 1) impl_->frames.try_dequeue(pixmap);
  pixmap.reset();
  if (impl_->frames.wait_dequeue_timed(pixmap, kScreenCaptureWait)) return pixmap;
  return nullptr;
}

void CoreGraphicsScreenCapturer::SetFrameNotify(std::function<void()> notify) {
  impl_->frame_notify.Set(std::move(notify));
}

// ---- screen with window exclusions ----

std::string CoreGraphicsScreenInPrivateCapturer::Builder::GetName() const { return kPrivateName; }

int32_t CoreGraphicsScreenInPrivateCapturer::Builder::GetPriority(const CaptureOption&) { return 60; }

std::unique_ptr<IVideoCapturer> CoreGraphicsScreenInPrivateCapturer::Builder::Build(
    std::shared_ptr<MacosResource> resource, std::shared_ptr<IVideoContent> content, const CaptureOption& option) {
  if (!content || content->GetType() != ContentType::Screen) return nullptr;
  return std::make_unique<CoreGraphicsScreenInPrivateCapturer>(
      std::move(resource), std::static_pointer_cast<ScreenContent>(content), option);
}

CoreGraphicsScreenInPrivateCapturer::CoreGraphicsScreenInPrivateCapturer(std::shared_ptr<MacosResource> resource,
                                                                         std::shared_ptr<ScreenContent> content,
                                                                         const CaptureOption& option)
    : resource_(std::move(resource)), content_(std::move(content)), option_(option) {}

std::string CoreGraphicsScreenInPrivateCapturer::GetName() const { return kPrivateName; }

std::shared_ptr<IVideoContent> CoreGraphicsScreenInPrivateCapturer::GetContent() const { return content_; }

bool CoreGraphicsScreenInPrivateCapturer::SetCaptureCursorEnabled(bool enabled) {
  option_.capture_cursor = enabled;
  return true;
}

bool CoreGraphicsScreenInPrivateCapturer::QueryContentAvailability() { return DisplayIsActive(content_->GetId()); }

std::optional<std::vector<uint32_t>> CoreGraphicsScreenInPrivateCapturer::CreateWindowListWithExclusion() {
  const auto apps = content_->GetExcludeApps();
  const auto pids = content_->GetExcludePids();
  if (apps.empty() && pids.empty()) return std::nullopt;
  const auto windows = platform::ScreenCapture::Get()->OnScreenWindows();
  std::vector<uint32_t> list;
  list.reserve(windows.size());
  for (const auto& info : windows) {
    MacosWindowContent window(info);
    if (std::find(apps.begin(), apps.end(), window.GetBundleId()) != apps.end()) continue;
    if (pids.count(static_cast<int32_t>(window.GetPid())) != 0) continue;
    list.push_back(static_cast<uint32_t>(window.GetId()));
  }
  return list;
}

std::shared_ptr<IPixmap> CoreGraphicsScreenInPrivateCapturer::Capture() {
  auto capture = platform::ScreenCapture::Get();
  const float scale = content_->GetScaleFactor();
  const video_common::Rect frame = frame::GetScreenContentFrame(content_.get());
  const video_common::Rect bounds = frame::GetScreenContentBounds(content_.get());
  const platform::CaptureBounds b{bounds.x, bounds.y, bounds.width, bounds.height};
  std::shared_ptr<platform::CapturedImage> image;
  if (auto list = CreateWindowListWithExclusion()) {
    image = capture->ImageOfWindows(b, *list);
  } else {
    image = capture->ImageOfBounds(b);
  }
  if (!image || image->width == 0 || image->height == 0) return nullptr;

  std::optional<platform::CursorImage> cursor;
  platform::DrawRect cursor_rect;
  if (option_.capture_cursor) {
    cursor = capture->Cursor();
    const video_common::Rect r = mouse::GetMouseRect(frame, scale);
    cursor_rect = {double(r.x), double(r.y) - r.height, double(r.width), double(r.height)};
  }
  const auto width = static_cast<uint16_t>(image->width);
  const auto height = static_cast<uint16_t>(image->height);
  platform::ImageView cursor_view;
  if (cursor) cursor_view = cursor->image.View();
  auto pixmap = std::make_shared<CVPixelPixmap>(resource_, width, height, video_common::kFourCCBGRA, image->View(),
                                                cursor ? &cursor_view : nullptr, cursor_rect);
  pixmap->SetTimestamp(std::chrono::steady_clock::now());
  return pixmap;
}

namespace mouse {

video_common::Rect GetMouseRect(const video_common::Rect& frame, float scale) {
  auto capture = platform::ScreenCapture::Get();
  auto cursor = capture->Cursor();
  if (!cursor || cursor->image.width == 0 || cursor->image.height == 0) return {};
  auto location = capture->Pointer();
  if (!location) return {};
  if (location->x < frame.x || location->x > double(frame.x) + frame.width || location->y < frame.y ||
      location->y > double(frame.y) + frame.height) {
    return {};
  }
  const double s = scale;
  return {static_cast<int32_t>((location->x - frame.x - cursor->hot_x) * s),
          static_cast<int32_t>((location->y - frame.y + cursor->hot_y) * s),
          static_cast<int32_t>(cursor->image.width * s), static_cast<int32_t>(cursor->image.height * s)};
}

}  // namespace mouse

}  // namespace videosource
