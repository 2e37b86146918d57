#include "platform/display_list.h"

#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"

namespace platform {

namespace {
std::mutex g_mutex;
std::shared_ptr<DisplayList> g_list;

bool HaveDisplayEnv() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

std::shared_ptr<DisplayList> Choose() {
  std::vector<BackendBuilder<DisplayList>> builders{
      {"x11", [] { return HaveDisplayEnv() ? 50 : 0; }, [] { return MakeX11DisplayList(); }},
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedDisplayList>(); }},
  };
  return ChooseBackend<DisplayList>("DISPLAYS", builders);
}
}  // namespace

std::shared_ptr<DisplayList> DisplayList::Get() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_list) g_list = Choose();
  return g_list;
}

std::shared_ptr<DisplayList> DisplayList::Set(std::shared_ptr<DisplayList> list) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::swap(g_list, list);
  return list;
}

std::vector<DisplayInfo> SimulatedDisplayList::Displays() {
  std::lock_guard<std::mutex> lock(mutex_);
  return displays_;
}

uint32_t SimulatedDisplayList::MainDisplayId() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& d : displays_) {
    if (d.id == main_) return main_;
  }
  return displays_.empty() ? 0 : displays_.front().id;
}

void SimulatedDisplayList::Add(const DisplayInfo& display) {
  std::lock_guard<std::mutex> lock(mutex_);
  displays_.push_back(display);
}

void SimulatedDisplayList::Remove(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  displays_.erase(std::remove_if(displays_.begin(), displays_.end(), [id](const DisplayInfo& d) { return d.id == id; }),
                  displays_.end());
}

void SimulatedDisplayList::SetMain(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  main_ = id;
}

}  // namespace platform
