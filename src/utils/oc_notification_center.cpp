#include "utils/oc_notification_center.h"

#include <fmt/ranges.h>

#include "kvlog/log_fmt.h"
#include "platform/notification_center.h"
#include "platform/serial_queue.h"
#include "utils/log_tag.h"

using utils::kLogTag;

std::shared_ptr<OCNotificationCenter> OCNotificationCenter::InitWithCallback(Callback callback) {
  return std::shared_ptr<OCNotificationCenter>(new OCNotificationCenter(std::move(callback)));
}

OCNotificationCenter::OCNotificationCenter(Callback callback)
    : command_queue_(std::make_shared<platform::SerialQueue>("com.vorta.zentorshare.notifi.command")),
      callback_(std::move(callback)) {}

OCNotificationCenter::~OCNotificationCenter() {
  // No queued work can reach this object any more: only weak references are left.
  auto& center = platform::NotificationCenter::Default();
  for (const auto& [name, token] : tokens_) center.RemoveObserver(token);
}

void OCNotificationCenter::AddNotification(const std::string& name) {
  if (name.empty()) return;
  std::weak_ptr<OCNotificationCenter> weak = weak_from_this();
  command_queue_->Async([weak, name] {
    auto self = weak.lock();
    if (!self) return;
    KVLOGI(kLogTag, "add notification = {}", name);
    const uint64_t token =
        platform::NotificationCenter::Default().AddObserver(name, [weak](const platform::Notification& n) {
          if (auto observer = weak.lock()) observer->ReceiveNotification(n);
        });
    self->tokens_.emplace(name, token);
  });
}

void OCNotificationCenter::RemoveNotification(const std::string& name) {
  if (name.empty()) return;
  std::weak_ptr<OCNotificationCenter> weak = weak_from_this();
  command_queue_->Async([weak, name] {
    auto self = weak.lock();
    if (!self) return;
    KVLOGI(kLogTag, "remove notification = {}", name);
    auto range = self->tokens_.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) platform::NotificationCenter::Default().RemoveObserver(it->second);
    self->tokens_.erase(range.first, range.second);
  });
}

void OCNotificationCenter::ReceiveNotification(const platform::Notification& notification) {
  std::weak_ptr<OCNotificationCenter> weak = weak_from_this();
  command_queue_->Async([weak, notification] {
    if (auto self = weak.lock()) self->Deliver(notification);
  });
}

void OCNotificationCenter::ClearCallback() {
  command_queue_->Sync([this] { callback_ = nullptr; });
}

void OCNotificationCenter::Deliver(const platform::Notification& notification) {
  // The process's centre carries string pairs only, so every entry is kept.
  std::map<std::string, std::string> user_info;
  if (notification.user_info) user_info = *notification.user_info;
  KVLOGI(kLogTag, "receive a notification = {}, user_info = {}", notification.name, user_info);
  // A copy: the callback may be dropped while it runs.
  const Callback callback = callback_;
  if (callback) callback(notification.name, user_info);
}
