#include "VideoSource/policy/macos/ppt_monitor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VideoSource/content/screen_content_manager.h"
#include "VideoSource/content/window/macos/macos_window_content.h"
#include "VideoSource/content/window_content.h"
#include "VideoSource/content/window_content_manager.h"
#include "VideoSource/video_source_interface.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/capture/screen_capture.h"
#include "platform/window_list.h"

namespace videosource {

namespace {

const char* const kPresentationAppProcessNames[] = {"Microsoft PowerPoint", "WPS Office", "wpsoffice"};
const char* const kPresentationAppIdentifiers[] = {"com.apple.iWork.Keynote", "com.microsoft.Powerpoint",
                                                   "cn.wps.presentation", "com.kingsoft.wpsoffice.mac"};

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsPresentationIdentifier(const std::string& bundle_id) {
  for (const char* id : kPresentationAppIdentifiers) {
    if (bundle_id == id) return true;
  }
  return false;
}

}  // namespace

class PptMonitor::PptMonitorImpl : public std::enable_shared_from_this<PptMonitorImpl> {
 public:
  PptMonitorImpl(IVideoSource* source, std::chrono::milliseconds poll) : source_(source), poll_(poll) {}
  ~PptMonitorImpl() { Stop(); }

  void ChangeContent(const std::shared_ptr<IVideoContent>& content) {
    // The echo of our own switch; it may come from the watch thread, which
    // holds mutex_, so only the small lock is taken here.
    if (content == Current()) return;
    Stop();
    if (content && content->GetType() == ContentType::Window) {
      if (auto window = std::dynamic_pointer_cast<WindowContent>(content)) Start(window);
    }
  }

  bool IsWatching() const { return thread_.joinable() && running_; }

  static bool IsPresentationAppContent(WindowContent& window) {
    const std::string name = window.GetProcessName();
    for (const char* suffix : kPresentationAppProcessNames) {
      if (EndsWith(name, suffix)) return true;
    }
    return false;
  }

 private:
  std::shared_ptr<IVideoContent> Current() {
    std::lock_guard<std::mutex> lock(current_mutex_);
    return current_;
  }
  void SetCurrent(std::shared_ptr<IVideoContent> content) {
    std::lock_guard<std::mutex> lock(current_mutex_);
    current_ = std::move(content);
  }

  bool Start(const std::shared_ptr<WindowContent>& window) {
    if (running_ || thread_.joinable()) return false;
    if (!IsPresentationAppContent(*window)) return false;
    known_.clear();
    known_.push_back(window);
    const uint32_t pid = window->GetPid();
    for (const auto& other : WindowContentManager::GetAvaiableContents()) {
      if (other && other->GetPid() == pid && other->GetId() != window->GetId()) known_.push_back(other);
    }
    saved_ = source_->GetContentLostNotify();
    std::weak_ptr<PptMonitorImpl> weak = shared_from_this();
    std::shared_ptr<WindowContent> document = window;
    source_->SetContentLostNotify([weak, document] {
      if (auto self = weak.lock()) self->OnContentLost(document);
    });
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Stop() {
    if (thread_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
      }
      cv_.notify_all();
      thread_.join();
      source_->SetContentLostNotify(saved_);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    known_.clear();
    presenting_.reset();
    saved_ = nullptr;
  }

  void Run() {
    kvlog::v3::SetCurrentThreadName("PptMonitor");
    while (running_) {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait_for(lock, poll_, [this] { return !running_; });
      if (!running_) break;
      if (!presenting_ && CheckPresentingWindow()) {
        SetCurrent(presenting_);
        source_->ChangeContent(presenting_);
      }
    }
  }

  void OnContentLost(const std::shared_ptr<WindowContent>& document) {
    std::function<void()> saved;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!presenting_) {
        running_ = false;
        saved = saved_;
      } else {
        presenting_.reset();
        SetCurrent(document);
      }
    }
    cv_.notify_all();
    if (!running_) {
      if (saved) saved();
      return;
    }
    source_->ChangeContent(document);
  }

  bool CheckPresentingWindow() {
    if (!PresentingAppRunning()) return false;
    const auto ids = GetPossiblePresentWindows();
    if (ids.size() != 1) return false;
    presenting_ = WindowContentManager::CreateFromContentId(ids[0]);
    return presenting_ != nullptr;
  }

  static bool PresentingAppRunning() {
    for (const char* id : kPresentationAppIdentifiers) {
      if (!platform::RunningApplicationsWithBundleId(id).empty()) return true;
    }
    return false;
  }

  std::vector<uint32_t> GetPossiblePresentWindows() {
    std::vector<video_common::Rect> screens;
    for (const auto& screen : ScreenContentManager::GetAvaiableContents()) {
      if (!screen) continue;
      const auto rect = screen->GetRect();
      float s = screen->GetScaleFactor();
      if (!(s > 0.0f)) s = 1.0f;
      screens.push_back({rect.x, rect.y, static_cast<int32_t>(static_cast<float>(rect.width) / s),
                         static_cast<int32_t>(static_cast<float>(rect.height) / s)});
    }
    std::vector<uint32_t> out;
    if (known_.empty()) return out;
    const uint32_t pid = known_.front()->GetPid();
    auto capture = platform::ScreenCapture::Get();
    if (!capture) return out;
    for (const auto& info : capture->OnScreenWindows()) {
      MacosWindowContent window(info);
      if (info.pid != pid) continue;
      const bool known = std::any_of(known_.begin(), known_.end(),
                                     [&](const auto& k) { return k->GetId() == info.number; });
      if (known) continue;
      const video_common::Rect rect{info.x, info.y, static_cast<int32_t>(info.width),
                                    static_cast<int32_t>(info.height)};
      if (std::find(screens.begin(), screens.end(), rect) == screens.end()) continue;
      const auto active = platform::ActiveApplication();
      if (!active || active->pid != info.pid) continue;
      KVLOGI("VIDEO_SOURCE", "top app: {}", active->bundle_id);
      if (!IsPresentationIdentifier(active->bundle_id)) continue;
      out.push_back(info.number);
    }
    return out;
  }

  IVideoSource* source_;
  const std::chrono::milliseconds poll_;
  std::mutex current_mutex_;
  std::shared_ptr<IVideoContent> current_;
  std::vector<std::shared_ptr<WindowContent>> known_;
  std::shared_ptr<WindowContent> presenting_;
  std::function<void()> saved_;
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread thread_;
};

PptMonitor::PptMonitor(IVideoSource* source, std::chrono::milliseconds poll)
    : impl_(std::make_shared<PptMonitorImpl>(source, poll)) {}

PptMonitor::~PptMonitor() { impl_.reset(); }

void PptMonitor::ChangeContent(std::shared_ptr<IVideoContent> content) { impl_->ChangeContent(content); }

bool PptMonitor::IsWatching() const { return impl_->IsWatching(); }

}  // namespace videosource
