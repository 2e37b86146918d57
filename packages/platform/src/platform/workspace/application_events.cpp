#include "platform/workspace/application_events.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

struct Entry {
  ApplicationEventHandler handler;
  bool removed = false;
  int calls = 0;  // calls running now
  std::vector<std::thread::id> callers;
};

struct EventRegistry {
  std::mutex mutex;
  std::condition_variable idle;
  std::map<uint64_t, std::shared_ptr<Entry>> entries;
  uint64_t next = 1;
};

EventRegistry& TheRegistry() {
  static EventRegistry* registry = new EventRegistry;  // handlers may be removed at exit
  return *registry;
}

}  // namespace

uint64_t InstallSystemUIModeChangedHandler(ApplicationEventHandler handler) {
  EventRegistry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto entry = std::make_shared<Entry>();
  entry->handler = std::move(handler);
  const uint64_t token = r.next++;
  r.entries[token] = std::move(entry);
  return token;
}

void RemoveApplicationEventHandler(uint64_t token) {
  EventRegistry& r = TheRegistry();
  std::unique_lock<std::mutex> lock(r.mutex);
  auto it = r.entries.find(token);
  if (it == r.entries.end()) return;
  auto entry = it->second;
  r.entries.erase(it);
  entry->removed = true;
  const auto self = std::this_thread::get_id();
  r.idle.wait(lock, [&] {
    int own = 0;
    for (const auto& id : entry->callers) own += id == self ? 1 : 0;
    return entry->calls == own;
  });
}

void FireSystemUIModeChanged() {
  EventRegistry& r = TheRegistry();
  std::vector<std::shared_ptr<Entry>> entries;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const auto& [token, entry] : r.entries) entries.push_back(entry);
  }
  const auto self = std::this_thread::get_id();
  for (const auto& entry : entries) {
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      if (entry->removed) continue;
      ++entry->calls;
      entry->callers.push_back(self);
    }
    entry->handler();
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      --entry->calls;
      for (auto it = entry->callers.begin(); it != entry->callers.end(); ++it) {
        if (*it == self) {
          entry->callers.erase(it);
          break;
        }
      }
    }
    r.idle.notify_all();
  }
}

}  // namespace platform
