#include "platform/window_list.h"

#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"

namespace platform {

namespace {
std::mutex g_window_list_mutex;
std::shared_ptr<WindowList> g_window_list;

std::shared_ptr<WindowList> ChooseWindowList() {
  std::vector<BackendBuilder<WindowList>> builders{
      {"x11",
       [] {
         const char* d = std::getenv("DISPLAY");
         return d && *d ? 50 : 0;
       },
       [] { return MakeX11WindowList(); }},
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedWindowList>(); }},
  };
  return ChooseBackend<WindowList>("WINDOWS", builders);
}
}  // namespace

std::shared_ptr<WindowList> WindowList::Get() {
  std::lock_guard<std::mutex> lock(g_window_list_mutex);
  if (!g_window_list) g_window_list = ChooseWindowList();
  return g_window_list;
}

std::shared_ptr<WindowList> WindowList::Set(std::shared_ptr<WindowList> list) {
  std::lock_guard<std::mutex> lock(g_window_list_mutex);
  std::swap(g_window_list, list);
  return list;
}

std::vector<WindowInfo> SimulatedWindowList::Windows() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<WindowInfo> out;
  for (const auto& w : windows_) out.push_back(w.info);
  return out;
}

std::optional<WindowInfo> SimulatedWindowList::Describe(uint32_t number) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& w : windows_) {
    if (w.info.number == number) return w.info;
  }
  return std::nullopt;
}

bool SimulatedWindowList::IsListed(uint32_t number) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& w : windows_) {
    if (w.info.number == number) return w.listed;
  }
  return false;
}

bool SimulatedWindowList::CanCaptureImage(uint32_t number) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& w : windows_) {
    if (w.info.number == number) return w.listed && w.capturable;
  }
  return false;
}

std::optional<IconBitmap> SimulatedWindowList::Icon(uint32_t number) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& w : windows_) {
    if (w.info.number == number) return w.icon;
  }
  return std::nullopt;
}

void SimulatedWindowList::Put(const Window& window) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& w : windows_) {
    if (w.info.number == window.info.number) {
      w = window;
      return;
    }
  }
  windows_.insert(windows_.begin(), window);
}

void SimulatedWindowList::Remove(uint32_t number) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                [number](const Window& w) { return w.info.number == number; }),
                 windows_.end());
}

std::optional<uint32_t> SimulatedWindowList::ActiveWindow() {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_;
}

void SimulatedWindowList::SetActive(std::optional<uint32_t> number) {
  std::lock_guard<std::mutex> lock(mutex_);
  active_ = number;
}

std::optional<RunningApplication> ActiveApplication() {
  auto list = WindowList::Get();
  if (!list) return std::nullopt;
  const auto active = list->ActiveWindow();
  if (!active) return std::nullopt;
  const auto info = list->Describe(*active);
  if (!info) return std::nullopt;
  return RunningApplication{info->pid, info->bundle_id, false, {}};
}

std::vector<RunningApplication> RunningApplicationsWithBundleId(const std::string& bundle_id) {
  std::vector<RunningApplication> out;
  auto list = WindowList::Get();
  if (!list || bundle_id.empty()) return out;
  for (const auto& w : list->Windows()) {
    if (w.bundle_id != bundle_id) continue;
    bool seen = false;
    for (const auto& a : out) seen = seen || a.pid == w.pid;
    if (!seen) out.push_back(RunningApplication{w.pid, w.bundle_id, false, {}});
  }
  return out;
}

std::vector<RunningApplication> RunningApplications() {
  std::vector<RunningApplication> out;
  auto list = WindowList::Get();
  if (!list) return out;
  const auto active = ActiveApplication();
  for (const auto& w : list->Windows()) {
    bool seen = false;
    for (const auto& a : out) seen = seen || (a.pid == w.pid && a.bundle_id == w.bundle_id);
    if (seen) continue;
    const bool is_active = active && active->pid == w.pid && active->bundle_id == w.bundle_id;
    out.push_back(RunningApplication{w.pid, w.bundle_id, is_active, {}});
  }
  return out;
}

std::optional<RunningApplication> RunningApplicationWithPid(uint32_t pid) {
  if (pid == 0) return std::nullopt;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/%u/exe", pid);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return std::nullopt;
  std::string path(target, static_cast<size_t>(n));
  // A replaced executable reads "<path> (deleted)".
  const std::string deleted = " (deleted)";
  if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
    path.resize(path.size() - deleted.size());
  }
  const size_t slash = path.rfind('/');
  RunningApplication app;
  app.pid = pid;
  app.executable_name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (app.executable_name.empty()) return std::nullopt;
  return app;
}

}  // namespace platform
