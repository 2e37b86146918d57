// The process's notification centre: a notification is a name with optional
// user information (string pairs). Posting calls every observer of the name
// synchronously on the posting thread; observers may be added or removed from
// inside an observer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Notification {
  std::string name;
  std::optional<std::map<std::string, std::string>> user_info;
};

class NotificationCenter {
 public:
  using Observer = std::function<void(const Notification&)>;

  static NotificationCenter& Default();

  // Returns a token for RemoveObserver (never 0). An empty name observes all.
  uint64_t AddObserver(const std::string& name, Observer observer);
  void RemoveObserver(uint64_t token);
  void Post(const Notification& notification);

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<Observer> observer;
  };
  std::mutex mutex_;
  uint64_t next_token_ = 1;
  std::map<uint64_t, Entry> observers_;
};

}  // namespace platform
