#include "platform/notification_center.h"

namespace platform {

NotificationCenter& NotificationCenter::Default() {
  static NotificationCenter center;
  return center;
}

uint64_t NotificationCenter::AddObserver(const std::string& name, Observer observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  uint64_t token = next_token_++;
  observers_[token] = Entry{name, std::make_shared<Observer>(std::move(observer))};
  return token;
}

void NotificationCenter::RemoveObserver(uint64_t token) {
  std::lock_guard<std::mutex> lock(mutex_);
  observers_.erase(token);
}

void NotificationCenter::Post(const Notification& notification) {
  std::vector<std::shared_ptr<Observer>> matched;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [token, entry] : observers_) {
      if (entry.name.empty() || entry.name == notification.name) matched.push_back(entry.observer);
    }
  }
  for (const auto& o : matched) (*o)(notification);
}

}  // namespace platform
