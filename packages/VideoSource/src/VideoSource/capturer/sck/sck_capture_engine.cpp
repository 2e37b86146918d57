#include "VideoSource/capturer/sck/sck_capture_engine.h"

#include <algorithm>
#include <condition_variable>

#include "VideoSource/content/screen_content.h"
#include "VideoSource/content/window_content.h"
#include "VideoSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace videosource {

namespace {
constexpr size_t kInitialFrames = 15;
constexpr int kEngineQueueDepth = 8;
constexpr std::chrono::milliseconds kEngineCaptureWait{10};
std::atomic<int64_t> g_close_timeout_ms{2000};

int64_t CodeOf(const std::optional<platform::StreamError>& error) { return error ? error->code : 0; }
std::string TextOf(const std::optional<platform::StreamError>& error) { return error ? error->description : ""; }
}  // namespace

// ---- bridge ----

void SCStreamBridge::StreamDidStopWithError(platform::Stream& stream,
                                            const std::optional<platform::StreamError>& error) {
  std::shared_ptr<platform::StreamDelegate> delegate;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate = bridge_delegate_.lock();
  }
  if (delegate) delegate->StreamDidStopWithError(stream, error);
}

void SCStreamBridge::SetBridgeDelegate(std::weak_ptr<platform::StreamDelegate> delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  bridge_delegate_ = std::move(delegate);
}

// ---- engine ----

SckCapturerEngine::SckCapturerEngine(std::shared_ptr<MacosResource> resource, std::shared_ptr<IVideoContent> content,
                                     CaptureOption option)
    : pixmaps_(kInitialFrames), option_(option), content_(std::move(content)), resource_(std::move(resource)) {}

std::shared_ptr<SckCapturerEngine> SckCapturerEngine::InitWithResource(std::shared_ptr<MacosResource> resource,
                                                                       std::shared_ptr<IVideoContent> content,
                                                                       CaptureOption option) {
  std::shared_ptr<SckCapturerEngine> engine(new SckCapturerEngine(std::move(resource), std::move(content), option));
  KVLOGI(kLogTag, "init SckCapturerEngine");
  auto bridge = std::make_shared<SCStreamBridge>();
  bridge->SetBridgeDelegate(engine);
  {
    std::lock_guard<std::mutex> lock(engine->delegate_mutex_);
    engine->sc_delegate_ = std::move(bridge);
  }
  std::weak_ptr<SckCapturerEngine> weak = engine;
  platform::StreamCapture::Get()->GetShareableContent(
      true, false,
      [weak](std::shared_ptr<const platform::ShareableContent> content, std::optional<platform::StreamError> error) {
        if (auto self = weak.lock()) self->OnGetShareableContent(std::move(content), error);
      });
  return engine;
}

SckCapturerEngine::~SckCapturerEngine() { KVLOGI(kLogTag, "SckCapturerEngine dealloc"); }

void SckCapturerEngine::SetCloseTimeout(std::chrono::milliseconds timeout) {
  g_close_timeout_ms.store(timeout.count());
}

std::chrono::milliseconds SckCapturerEngine::CloseTimeout() {
  return std::chrono::milliseconds(g_close_timeout_ms.load());
}

CaptureOption SckCapturerEngine::GetOption() const {
  std::lock_guard<std::mutex> lock(stream_mutex_);
  return option_;
}

std::shared_ptr<platform::Stream> SckCapturerEngine::GetStream() const {
  std::lock_guard<std::mutex> lock(stream_mutex_);
  return stream_;
}

void SckCapturerEngine::SetStream(std::shared_ptr<platform::Stream> stream) {
  std::shared_ptr<platform::Stream> old;
  {
    std::lock_guard<std::mutex> lock(stream_mutex_);
    old = std::exchange(stream_, std::move(stream));
  }
}

std::shared_ptr<SCStreamBridge> SckCapturerEngine::GetScDelegate() const {
  std::lock_guard<std::mutex> lock(delegate_mutex_);
  return sc_delegate_;
}

bool SckCapturerEngine::CaptureIsRunning() const {
  const int32_t s = status_.load();
  return s == 0 || s == 3;
}

void SckCapturerEngine::NotifySckEngineError() { status_.store(4); }

namespace {
// Moves a status that is still 0 or 3 (nothing leaves 1, 2 or 4).
void MoveStatus(std::atomic<int32_t>& status, int32_t to) {
  int32_t s = status.load();
  while ((s == 0 || s == 3) && !status.compare_exchange_weak(s, to)) {
  }
}

bool Matches(const platform::ShareableApplication& app, const std::vector<std::string>& apps,
             const std::set<int32_t>& pids) {
  if (!app.bundle_id.empty() && std::find(apps.begin(), apps.end(), app.bundle_id) != apps.end()) return true;
  return pids.count(static_cast<int32_t>(app.pid)) != 0;
}

const platform::ShareableDisplay* FindDisplay(const platform::ShareableContent& content, uint64_t id) {
  for (const auto& d : content.displays) {
    if (d.id == id) return &d;
  }
  return nullptr;
}
}  // namespace

std::optional<platform::ContentFilter> SckCapturerEngine::GenerateFilterFromWindowContent(
    const platform::ShareableContent& content) {
  const uint64_t id = content_->GetId();
  for (const auto& w : content.windows) {
    if (w.id == id) return platform::ContentFilter::DesktopIndependentWindow(w);
  }
  KVLOGE(kLogTag, "no match window found, window id = {}", id);
  return std::nullopt;
}

std::set<platform::ShareableApplication> SckCapturerEngine::ExcludedApplications(
    const platform::ShareableContent& content) const {
  auto* screen = static_cast<ScreenContent*>(content_.get());
  const auto apps = screen->GetExcludeApps();
  const auto pids = screen->GetExcludePids();
  std::set<platform::ShareableApplication> excluded;
  if (apps.empty() && pids.empty()) return excluded;
  for (const auto& app : content.applications) {
    if (Matches(app, apps, pids)) excluded.insert(app);
  }
  return excluded;
}

std::optional<platform::ContentFilter> SckCapturerEngine::GenerateFilterFromScreenContent(
    const platform::ShareableContent& content) {
  const platform::ShareableDisplay* display = FindDisplay(content, content_->GetId());
  if (!display) {
    KVLOGE(kLogTag, "no match display found, display id = {}", content_->GetId());
    return std::nullopt;
  }
  const auto excluded = ExcludedApplications(content);
  if (excluded.empty()) return platform::ContentFilter::DisplayExcludingWindows(*display, {});
  exclude_apps_ = excluded;
  return platform::ContentFilter::DisplayExcludingApplications(*display, {excluded.begin(), excluded.end()}, {});
}

std::optional<platform::ContentFilter> SckCapturerEngine::UpdateFilterFromScreenContent(
    const platform::ShareableContent& content) {
  const platform::ShareableDisplay* display = FindDisplay(content, content_->GetId());
  if (!display) {
    KVLOGE(kLogTag, "no match display found, display id = {}", content_->GetId());
    return std::nullopt;
  }
  const auto excluded = ExcludedApplications(content);
  if (exclude_apps_ && *exclude_apps_ == excluded) return std::nullopt;
  exclude_apps_ = excluded;
  return platform::ContentFilter::DisplayExcludingApplications(*display, {excluded.begin(), excluded.end()}, {});
}

platform::StreamConfiguration SckCapturerEngine::GenerateStreamConfiguration() {
  const CaptureOption option = GetOption();
  platform::StreamConfiguration config;
  config.captures_audio = false;
  config.shows_cursor = option.capture_cursor;
  const video_common::Rect rect = content_->GetRect();
  config.width = static_cast<uint32_t>(std::max(rect.width, 0));
  config.height = static_cast<uint32_t>(std::max(rect.height, 0));
  const bool window = content_->GetType() == ContentType::Window;
  if (window) {
    config.scales_to_fit = true;
    config.width *= 2;
    config.height *= 2;
  }
  // A rate of 0 would be an interval of 1/0: one frame per second instead.
  config.minimum_frame_interval_value = 1;
  config.minimum_frame_interval_timescale = option.frame_rate == 0 ? 1 : static_cast<int32_t>(option.frame_rate);
  config.queue_depth = kEngineQueueDepth;
  config.pixel_format =
      option.output_format_allways_bgra ? platform::kPixelFormat32BGRA : platform::kPixelFormat420YpCbCr8BiPlanar;
  KVLOGI(kLogTag, "SCK CONFIG = ({},{},{})", config.width, config.height, window ? "window" : "screen");
  return config;
}

void SckCapturerEngine::OnGetShareableContent(std::shared_ptr<const platform::ShareableContent> content,
                                              const std::optional<platform::StreamError>& error) {
  if (error || !content) {
    KVLOGE(kLogTag, "Error({}) when getShareableContentExcludingDesktopWindows: {}", CodeOf(error), TextOf(error));
    MoveStatus(status_, 2);
    return;
  }
  KVLOGI(kLogTag, "getShareableContent success");
  // The watchdog may have given up on an answer this late: start nothing.
  if (status_.load() != 0) {
    KVLOGW(kLogTag, "shareable content came after status {}, no stream started", status_.load());
    return;
  }
  auto filter = content_->GetType() != ContentType::Screen ? GenerateFilterFromWindowContent(*content)
                                                           : GenerateFilterFromScreenContent(*content);
  if (!filter) {
    MoveStatus(status_, 2);
    return;
  }
  const platform::StreamConfiguration config = GenerateStreamConfiguration();
  auto layer = platform::StreamCapture::Get();
  auto stream = layer->CreateStream(*filter, config, GetScDelegate());
  if (!stream) {
    KVLOGE(kLogTag, "Error({}) when initWithFilter: {}", 0, "the content has no size");
    MoveStatus(status_, 2);
    return;
  }
  SetStream(stream);
  platform::StreamError add_error;
  if (!stream->AddStreamOutput(shared_from_this(), platform::StreamOutputType::kScreen, nullptr, &add_error)) {
    KVLOGE(kLogTag, "Error({}) when addStreamOutput: {}", add_error.code, add_error.description);
    MoveStatus(status_, 2);
    return;
  }
  int32_t expected = 0;
  if (!status_.compare_exchange_strong(expected, 3)) return;
  KVLOGI(kLogTag, "start capture");
  std::weak_ptr<SckCapturerEngine> weak = shared_from_this();
  stream->StartCapture([weak](std::optional<platform::StreamError> e) {
    if (auto self = weak.lock()) self->OnOperation("startCaptureWithCompletionHandler", e);
  });
}

void SckCapturerEngine::UpdateShareableContent(std::shared_ptr<const platform::ShareableContent> content,
                                               const std::optional<platform::StreamError>& error) {
  if (error || !content) {
    KVLOGE(kLogTag, "Error({}) when getShareableContentExcludingDesktopWindows: {}", CodeOf(error), TextOf(error));
    MoveStatus(status_, 2);
    return;
  }
  auto stream = GetStream();
  if (!stream) return;
  auto filter = UpdateFilterFromScreenContent(*content);
  if (!filter) return;
  std::weak_ptr<SckCapturerEngine> weak = shared_from_this();
  stream->UpdateContentFilter(*filter, [weak](std::optional<platform::StreamError> e) {
    if (auto self = weak.lock()) self->OnOperation("updateContentFilter", e);
  });
}

void SckCapturerEngine::OnOperation(const std::string& operation, const std::optional<platform::StreamError>& error) {
  if (error) {
    KVLOGE(kLogTag, "Error({}) when {}: {}", error->code, operation, error->description);
    MoveStatus(status_, 2);
    return;
  }
  KVLOGI(kLogTag, "{} success", operation);
}

void SckCapturerEngine::StreamDidOutputSampleBuffer(platform::Stream&, platform::PixelBuffer* image, uint64_t,
                                                    platform::StreamOutputType) {
  if (image == nullptr) return;
  is_received_frame_.store(true);
  auto pixmap = std::make_unique<CVPixelPixmap>(resource_, image);
  pixmap->SetTimestamp(std::chrono::steady_clock::now());
  pixmaps_.enqueue(std::move(pixmap));
  frame_notify_();
}

void SckCapturerEngine::SetFrameNotify(std::function<void()> notify) {
  frame_notify_.Set(std::move(notify));
}

void SckCapturerEngine::StreamDidStopWithError(platform::Stream&, const std::optional<platform::StreamError>& error) {
  const int64_t code = CodeOf(error);
  KVLOGE(kLogTag, "Error({}) when stream capturing: {}", code, TextOf(error));
  if (code == platform::kStreamErrorUserStopped) {
    KVLOGI(kLogTag, "User stopped screen sharing via system button");
    user_stopped_sharing_.store(true);
    return;
  }
  MoveStatus(status_, 1);
}

std::shared_ptr<CVPixelPixmap> SckCapturerEngine::Capture() {
  if (content_->GetType() == ContentType::Window && static_cast<WindowContent*>(content_.get())->IsMinimized()) {
    KVLOGI(kLogTag, "Window is minimized");
    return nullptr;
  }
  if (content_->GetType() == ContentType::Screen) {
    auto* screen = static_cast<ScreenContent*>(content_.get());
    if (!screen->GetExcludeApps().empty() || !screen->GetExcludePids().empty()) {
      std::weak_ptr<SckCapturerEngine> weak = shared_from_this();
      platform::StreamCapture::Get()->GetShareableContent(
          true, false,
          [weak](std::shared_ptr<const platform::ShareableContent> content,
                 std::optional<platform::StreamError> error) {
            if (auto self = weak.lock()) self->UpdateShareableContent(std::move(content), error);
          });
    }
  }
  std::unique_ptr<CVPixelPixmap> pixmap;
  while (pixmaps_.size_approx() > 1) pixmaps_.try_dequeue(pixmap);
  pixmap.reset();
  if (pixmaps_.wait_dequeue_timed(pixmap, kEngineCaptureWait)) return std::shared_ptr<CVPixelPixmap>(std::move(pixmap));
  return nullptr;
}

void SckCapturerEngine::SetOption(const CaptureOption& option) {
  std::shared_ptr<platform::Stream> stream;
  {
    std::lock_guard<std::mutex> lock(stream_mutex_);
    if (option == option_) return;
    option_ = option;
    stream = stream_;
  }
  if (!stream) return;
  std::weak_ptr<SckCapturerEngine> weak = shared_from_this();
  stream->UpdateConfiguration(GenerateStreamConfiguration(), [weak](std::optional<platform::StreamError> e) {
    if (auto self = weak.lock()) self->OnOperation("updateConfiguration", e);
  });
}

void SckCapturerEngine::Close() {
  if (status_.load() != 3) {
    KVLOGW(kLogTag, "status is not started, return directly");
    return;
  }
  KVLOGE(kLogTag, "close capture engine start");
  std::lock_guard<std::mutex> close_lock(close_mutex_);
  auto stream = GetStream();
  if (stream) {
    platform::StreamError remove_error;
    if (!stream->RemoveStreamOutput(shared_from_this(), platform::StreamOutputType::kScreen, &remove_error)) {
      KVLOGE(kLogTag, "Error({}) when removeStreamOutput", remove_error.code);
    }
    // Shared with the completion, which may come after the wait gave up.
    struct Done {
      std::mutex mutex;
      std::condition_variable cv;
      bool done = false;
    };
    auto done = std::make_shared<Done>();
    std::weak_ptr<SckCapturerEngine> weak = shared_from_this();
    stream->StopCapture([weak, done](std::optional<platform::StreamError> e) {
      KVLOGE(kLogTag, "stopCaptureWithCompletionHandler block callback");
      if (e) KVLOGE(kLogTag, "stopCaptureWithCompletionHandler error: {}", e->code);
      if (auto self = weak.lock()) self->OnOperation("stopCaptureWithCompletionHandler", std::nullopt);
      std::lock_guard<std::mutex> lock(done->mutex);
      done->done = true;
      done->cv.notify_all();
    });
    const auto timeout = CloseTimeout();
    std::unique_lock<std::mutex> lock(done->mutex);
    if (!done->cv.wait_for(lock, timeout, [&] { return done->done; })) {
      KVLOGE(kLogTag, "stopCaptureWithCompletionHandler did not complete within {} ms", timeout.count());
    }
  }
  SetStream(nullptr);
  KVLOGE(kLogTag, "close finish");
}

}  // namespace videosource
