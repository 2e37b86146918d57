#include "PPTMode/ppt_mode_monitor.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PPTMode/log_tag.h"
#include "PPTMode/ppt_mode_settings.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/display_list.h"
#include "platform/permission/accessibility.h"
#include "platform/system_version.h"
#include "platform/window_list.h"
#include "platform/workspace/application_events.h"

namespace ppt {

namespace {


// Stands for the shared workspace object's lock.
std::mutex& WorkspaceLock() {
  static std::mutex m;
  return m;
}

bool AccessibilityGranted() {
  const platform::SystemVersion v = platform::SystemVersion::Current();
  const bool has_check = v.major > 10 || (v.major == 10 && v.minor >= 14);
  return has_check ? platform::AccessibilityTrusted() : true;
}

}  // namespace

const char* const kPresentingApps[4] = {"com.apple.iWork.Keynote", "com.microsoft.Powerpoint", "cn.wps.presentation",
                                        "com.kingsoft.wpsoffice.mac"};

bool PresentingAppRunning() {
  {
    std::lock_guard<std::mutex> lock(WorkspaceLock());
    for (const auto& app : platform::RunningApplications()) {
      if (app.bundle_id.empty()) continue;
      KVLOGT(kLogTag, "running app = {}, {}, {}", app.bundle_id, app.pid, app.active);
    }
  }
  for (const char* bundle_id : kPresentingApps) {
    if (!platform::RunningApplicationsWithBundleId(bundle_id).empty()) return true;
  }
  return false;
}

int handleAppEvent(void* /*call_ref*/, void* /*event*/, void* user_data) {
  KVLOGI(kLogTag, "handle app event");
  const bool running = PresentingAppRunning();
  const bool access = AccessibilityGranted();
  KVLOGI(kLogTag, "postEventAccessState: {}", access);
  KVLOGI(kLogTag, "is running:{}", running);
  if (auto* monitor = static_cast<PPTModeMonitor*>(user_data)) monitor->UpdateState();
  return 0;
}

PPTModeMonitor::PPTModeMonitor()
    : PPTModeMonitor(GetPPTModeSettings().monitor_poll, GetPPTModeSettings().monitor_step) {}

PPTModeMonitor::PPTModeMonitor(std::chrono::milliseconds poll, std::chrono::milliseconds step)
    : poll_(poll), step_(step.count() > 0 ? step : std::chrono::milliseconds(1)) {}

PPTModeMonitor::~PPTModeMonitor() { Stop(); }

void PPTModeMonitor::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  KVLOGI(kLogTag, "start ppt mode monitor");
  state_ = kStatusUnknown;
  handleAppEvent(nullptr, nullptr, this);
  if (event_handler_ == 0) {
    event_handler_ = platform::InstallSystemUIModeChangedHandler([this] { handleAppEvent(nullptr, nullptr, this); });
  }
}

void PPTModeMonitor::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  KVLOGI(kLogTag, "stop ppt mode monitor");
  // First the handler, so that no event starts the thread again.
  if (event_handler_ != 0) {
    platform::RemoveApplicationEventHandler(event_handler_);
    event_handler_ = 0;
  }
  std::thread thread;
  {
    std::lock_guard<std::mutex> thread_lock(thread_mutex_);
    running_ = false;
    thread = std::move(thread_);
  }
  wake_.notify_all();
  if (thread.joinable()) thread.join();
}

void PPTModeMonitor::RegisterCallback(std::function<void(bool)> callback) {
  std::lock_guard<std::mutex> lock(callback_mutex_);
  callback_ = std::move(callback);
}

void PPTModeMonitor::UpdateState() {
  std::lock_guard<std::mutex> lock(thread_mutex_);
  if (running_ || thread_.joinable()) return;
  // Set before the thread runs, so that a Stop right now finds it to join.
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void PPTModeMonitor::Run() {
  kvlog::v3::SetCurrentThreadName("ppt_monitor");
  while (running_) {
    const auto noted = std::chrono::steady_clock::now();
    {
      std::unique_lock<std::mutex> lock(thread_mutex_);
      while (running_) {
        const auto passed = std::chrono::steady_clock::now() - noted;
        if (passed >= poll_) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(poll_ - passed) +
                          std::chrono::milliseconds(1);
        wake_.wait_for(lock, std::min<std::chrono::milliseconds>(step_, left));
      }
    }
    if (!running_) break;
    StateChange(Presenting() ? kStatusShowing : kStatusNotShowing);
  }
}

void PPTModeMonitor::StateChange(kShowingStatus state) {
  if (state_.exchange(state) == state) return;
  KVLOGI(kLogTag, "state changed to {}", static_cast<int>(state));
  std::function<void(bool)> callback;
  {
    std::lock_guard<std::mutex> lock(callback_mutex_);
    callback = callback_;
  }
  if (!callback) return;
  if (state == kStatusNotShowing) callback(false);
  if (state == kStatusShowing) callback(true);
}

bool PPTModeMonitor::Presenting() {
  if (!PresentingAppRunning()) return false;
  auto list = platform::WindowList::Get();
  if (!list) return false;
  std::vector<platform::WindowInfo> windows;
  for (auto& w : list->Windows()) {
    if (list->IsListed(w.number)) windows.push_back(std::move(w));
  }
  std::vector<platform::DisplayInfo> screens;
  int32_t main_width = -1;
  if (auto displays = platform::DisplayList::Get()) {
    screens = displays->Displays();
    const uint32_t main_id = displays->MainDisplayId();
    for (const auto& s : screens) {
      if (s.id == main_id) main_width = s.width;
    }
  }
  auto matches_screen = [&](uint32_t width, uint32_t height) {
    for (const auto& s : screens) {
      if (static_cast<int64_t>(width) == s.width && static_cast<int64_t>(height) == s.height) return true;
    }
    return false;
  };
  auto height_of_screen = [&](uint64_t height) {
    for (const auto& s : screens) {
      if (static_cast<int64_t>(height) == s.height) return true;
    }
    return false;
  };

  const auto running = platform::RunningApplications();
  for (const char* bundle_id : kPresentingApps) {
    std::set<uint32_t> pids;
    for (const auto& app : running) {
      if (app.active && app.bundle_id == bundle_id) pids.insert(app.pid);
    }
    std::vector<const platform::WindowInfo*> collected;
    for (const auto& w : windows) {
      // Windows without a known process are matched by identifier as well.
      if (pids.count(w.pid) && (w.pid != 0 || w.bundle_id == bundle_id)) collected.push_back(&w);
    }
    for (const auto* w : collected) {
      if (w->alpha != 0 && matches_screen(w->width, w->height)) return true;
    }
    if (collected.size() < 2) continue;
    const bool all_main_wide = std::all_of(collected.begin(), collected.end(), [&](const platform::WindowInfo* w) {
      return static_cast<int64_t>(w->width) == main_width;
    });
    if (!all_main_wide) continue;
    for (size_t i = 0; i < collected.size(); ++i) {
      for (size_t j = i + 1; j < collected.size(); ++j) {
        if (height_of_screen(static_cast<uint64_t>(collected[i]->height) + collected[j]->height)) return true;
      }
    }
  }
  return false;
}

}  // namespace ppt
