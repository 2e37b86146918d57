#include "VideoSource/capturer/sck/sck_capturer.h"

#include <algorithm>

#include "VideoSource/capturer/sck/sck_capture_engine.h"
#include "VideoSource/content/window_content.h"
#include "VideoSource/log_tag.h"
#include "VideoSource/platform/macos/platform.h"
#include "kvlog/log_fmt.h"
#include "platform/capture/stream_capture.h"
#include "platform/display_list.h"
#include "platform/window_list.h"

namespace videosource {

std::atomic<bool> gSckAvaliable{false};

namespace {
constexpr char kSckCapturerName[] = "Screen Capture Kit";
constexpr size_t kSckMaxDisplays = 4;

std::mutex gLastKillReplaydTimeMutex;
std::chrono::steady_clock::time_point lastKillReplaydTime;
bool lastKillReplaydTimeSet = false;
bool isNotFirstKill = false;

std::mutex g_timings_mutex;
SckCapturer::Timings g_timings;
}  // namespace

// ---- builder ----

SckCapturer::Builder::Builder() {
  if (!Available("13.0")) gSckAvaliable.store(true);
}

std::string SckCapturer::Builder::GetName() const { return kSckCapturerName; }

int32_t SckCapturer::Builder::GetPriority(const CaptureOption& option) {
  if (gSckAvaliable.load()) return -1;
  if (option.snapshot_mode) {
    KVLOGI(kLogTag, "SckCapturer is not supported in snapshot mode");
    return -1;
  }
  return priority_.load();
}

std::unique_ptr<IVideoCapturer> SckCapturer::Builder::Build(std::shared_ptr<MacosResource> resource,
                                                            std::shared_ptr<IVideoContent> content,
                                                            const CaptureOption& option) {
  auto capturer = std::make_unique<SckCapturer>(shared_from_this());
  if (!capturer->Init(std::move(resource), std::move(content), option)) return nullptr;
  return capturer;
}

void SckCapturer::Builder::MakeDisable() {
  KVLOGI(kLogTag, "{} is disabled", kSckCapturerName);
  priority_.store(-1);
}

// ---- timings ----

void SckCapturer::SetTimings(const Timings& timings) {
  std::lock_guard<std::mutex> lock(g_timings_mutex);
  g_timings = timings;
}

SckCapturer::Timings SckCapturer::GetTimings() {
  std::lock_guard<std::mutex> lock(g_timings_mutex);
  return g_timings;
}

void SckCapturer::ResetKillLimit() {
  std::lock_guard<std::mutex> lock(gLastKillReplaydTimeMutex);
  lastKillReplaydTimeSet = false;
  isNotFirstKill = false;
}

// ---- capturer ----

SckCapturer::SckCapturer(std::shared_ptr<Builder> builder) : builder_(std::move(builder)) {}

SckCapturer::~SckCapturer() {
  {
    std::lock_guard<std::mutex> lock(wake_mutex_);
    running_.store(false);
  }
  wake_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
  // The engine may outlive this capturer: its frames notify no one any more.
  if (engine_) engine_->SetFrameNotify(nullptr);
  if (engine_) engine_->Close();
  engine_.reset();
  builder_.reset();
}

bool SckCapturer::Init(std::shared_ptr<MacosResource> resource, std::shared_ptr<IVideoContent> content,
                       const CaptureOption& option) {
  if (!content) return false;
  engine_ = SckCapturerEngine::InitWithResource(std::move(resource), content, option);
  if (engine_->GetStatus() == 2) DisableBuilder();
  {
    std::lock_guard<std::mutex> lock(wake_mutex_);
    running_.store(true);
  }
  watchdog_ = std::thread([this, content] { Watch(content); });
  // A quick query may already have started the stream: that is success too.
  const int32_t status = engine_->GetStatus();
  return engine_ && (status == 0 || status == 3);
}

void SckCapturer::DisableBuilder() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (builder_) builder_->MakeDisable();
}

void SckCapturer::Watch(std::shared_ptr<IVideoContent> content) {
  kvlog::v3::SetCurrentThreadName("SckCheckThread");
  const Timings timings = GetTimings();
  for (int i = 0; i < timings.steps; ++i) {
    std::unique_lock<std::mutex> lock(wake_mutex_);
    if (!running_.load()) break;
    wake_.wait_for(lock, timings.step, [this] { return !running_.load(); });
  }
  if (!running_.load() || !engine_->CaptureIsRunning() || engine_->CanBeReceivedFrame()) return;
  KVLOGE(kLogTag, "SckCapturer is not received frame");
  bool restart = true;
  {
    std::lock_guard<std::mutex> lock(gLastKillReplaydTimeMutex);
    const auto now = std::chrono::steady_clock::now();
    if (!lastKillReplaydTimeSet) {
      lastKillReplaydTime = now;
      lastKillReplaydTimeSet = true;
    }
    if (isNotFirstKill && now - lastKillReplaydTime < timings.kill_interval) {
      KVLOGE(kLogTag, "Kill replayd too frequently");
      restart = false;
    } else if (isNotFirstKill) {
      lastKillReplaydTime = now;
    }
    isNotFirstKill = true;
  }
  if (restart) {
    KVLOGE(kLogTag, "Kill replayd");
    platform::StreamCapture::Get()->RestartCaptureService();
  }
  // Even without a restart the capturer is given up, so the director moves on.
  if (content->GetType() != ContentType::Window) DisableBuilder();
  engine_->NotifySckEngineError();
}

std::string SckCapturer::GetName() const { return kSckCapturerName; }

std::shared_ptr<IVideoContent> SckCapturer::GetContent() const { return engine_ ? engine_->GetContent() : nullptr; }

bool SckCapturer::SetCaptureCursorEnabled(bool enabled) {
  if (!engine_) return true;
  CaptureOption option = engine_->GetOption();
  option.capture_cursor = enabled;
  engine_->SetOption(option);
  return true;
}

bool SckCapturer::QueryContentAvailability() {
  if (!engine_) return false;
  if (engine_->UserStoppedSharing()) {
    KVLOGI(kLogTag, "User stopped sharing, content is lost");
    return false;
  }
  auto content = engine_->GetContent();
  if (!content) return false;
  if (content->GetType() == ContentType::Screen) {
    auto displays = platform::DisplayList::Get()->Displays();
    if (displays.size() > kSckMaxDisplays) displays.resize(kSckMaxDisplays);
    const uint64_t id = content->GetId();
    return std::any_of(displays.begin(), displays.end(), [id](const auto& d) { return d.id == id; });
  }
  if (content->GetType() == ContentType::Window) {
    if (static_cast<WindowContent*>(content.get())->IsMinimized()) return false;
    const uint64_t id = content->GetId();
    for (const auto& w : platform::WindowList::Get()->Windows()) {
      if (w.number == id) return true;
    }
    return false;
  }
  return false;
}

bool SckCapturer::QueryCapturerAvailability() {
  if (!engine_) return false;
  switch (engine_->GetStatus()) {
    case 2:
      DisableBuilder();
      return false;
    case 1:
    case 4:
      return false;
    default:
      return true;
  }
}

std::shared_ptr<IPixmap> SckCapturer::Capture() { return engine_ ? engine_->Capture() : nullptr; }

void SckCapturer::SetFrameNotify(std::function<void()> notify) {
  if (engine_) engine_->SetFrameNotify(std::move(notify));
}

}  // namespace videosource
