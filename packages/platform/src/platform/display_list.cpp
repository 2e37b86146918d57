#include "platform/display_list.h"

#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/serial_queue.h"

namespace platform {

namespace {
std::mutex g_display_list_mutex;
std::shared_ptr<DisplayList> g_display_list;

bool HaveDisplayEnv() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

std::shared_ptr<DisplayList> ChooseDisplayList() {
  std::vector<BackendBuilder<DisplayList>> builders{
      {"x11", [] { return HaveDisplayEnv() ? 50 : 0; }, [] { return MakeX11DisplayList(); }},
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedDisplayList>(); }},
  };
  return ChooseBackend<DisplayList>("DISPLAYS", builders);
}
}  // namespace

struct DisplayList::Listeners {
  std::mutex mutex;
  std::map<uint64_t, ReconfigurationListener> listeners;
  uint64_t next = 1;
  DeliveryQueue queue;
  std::unique_ptr<SerialQueue> own;
  bool watching = false;
  // Held while listeners run, so that a removal waits for a call in flight
  // (recursive: a listener may remove itself).
  std::recursive_mutex delivering;
};

DisplayList::DisplayList() : listeners_(std::make_shared<Listeners>()) {}

DisplayList::~DisplayList() {
  std::unique_ptr<SerialQueue> own;
  {
    std::lock_guard<std::mutex> lock(listeners_->mutex);
    listeners_->listeners.clear();
    own = std::move(listeners_->own);
  }
  // Runs what is queued (nothing is called any more) and joins the thread.
  own.reset();
}

std::optional<DisplayInfo> DisplayList::Find(uint32_t display_id) {
  for (auto& d : Displays()) {
    if (d.id == display_id) return d;
  }
  return std::nullopt;
}

std::optional<DisplayInfo> DisplayList::MainDisplay() { return Find(MainDisplayId()); }

std::optional<DisplayInformation> DisplayList::Information(uint32_t display_id) {
  auto d = Find(display_id);
  if (!d) return std::nullopt;
  return d->information;
}

uint64_t DisplayList::AddReconfigurationListener(ReconfigurationListener listener) {
  bool start = false;
  uint64_t token = 0;
  {
    std::lock_guard<std::mutex> lock(listeners_->mutex);
    token = listeners_->next++;
    listeners_->listeners.emplace(token, std::move(listener));
    start = !listeners_->watching;
    listeners_->watching = true;
  }
  if (start) StartWatching();
  return token;
}

void DisplayList::RemoveReconfigurationListener(uint64_t token) {
  std::lock_guard<std::recursive_mutex> wait(listeners_->delivering);
  std::lock_guard<std::mutex> lock(listeners_->mutex);
  listeners_->listeners.erase(token);
}

void DisplayList::SetDeliveryQueue(DeliveryQueue queue) {
  std::lock_guard<std::mutex> lock(listeners_->mutex);
  listeners_->queue = std::move(queue);
}

void DisplayList::NotifyReconfiguration(uint32_t display_id, uint32_t flags) {
  std::weak_ptr<Listeners> weak = listeners_;
  auto task = [weak, display_id, flags] {
    auto state = weak.lock();
    if (!state) return;
    std::lock_guard<std::recursive_mutex> delivering(state->delivering);
    std::vector<ReconfigurationListener> calls;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      for (const auto& entry : state->listeners) calls.push_back(entry.second);
    }
    for (const auto& call : calls) call(display_id, flags);
  };
  DeliveryQueue queue;
  {
    std::lock_guard<std::mutex> lock(listeners_->mutex);
    if (listeners_->listeners.empty()) return;
    if (listeners_->queue) {
      queue = listeners_->queue;
    } else {
      if (!listeners_->own) listeners_->own = std::make_unique<SerialQueue>("display_reconfig");
      listeners_->own->Async(std::move(task));
      return;
    }
  }
  queue(std::move(task));
}

std::shared_ptr<DisplayList> DisplayList::Get() {
  std::lock_guard<std::mutex> lock(g_display_list_mutex);
  if (!g_display_list) g_display_list = ChooseDisplayList();
  return g_display_list;
}

std::shared_ptr<DisplayList> DisplayList::Set(std::shared_ptr<DisplayList> list) {
  std::lock_guard<std::mutex> lock(g_display_list_mutex);
  std::swap(g_display_list, list);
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    displays_.push_back(display);
  }
  NotifyReconfiguration(display.id, kDisplayAddFlag);
}

void SimulatedDisplayList::Remove(uint32_t id) {
  bool removed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto end = std::remove_if(displays_.begin(), displays_.end(), [id](const DisplayInfo& d) { return d.id == id; });
    removed = end != displays_.end();
    displays_.erase(end, displays_.end());
  }
  if (removed) NotifyReconfiguration(id, kDisplayRemoveFlag);
}

void SimulatedDisplayList::Reconfigure(uint32_t id, uint32_t flags) { NotifyReconfiguration(id, flags); }

void SimulatedDisplayList::SetMain(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  main_ = id;
}

}  // namespace platform
