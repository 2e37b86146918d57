// The notification relay's observer on the process's notification centre.
// Every registration change and every delivery runs on its serial command
// queue; queued work holds the object only weakly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class SerialQueue;
struct Notification;
}  // namespace platform

class OCNotificationCenter : public std::enable_shared_from_this<OCNotificationCenter> {
 public:
  using Callback = std::function<void(const std::string& name, std::map<std::string, std::string>& user_info)>;

  // Creates the command queue "com.vorta.zentorshare.notifi.command" and takes
  // over the callback.
  static std::shared_ptr<OCNotificationCenter> InitWithCallback(Callback callback);
  ~OCNotificationCenter();
  OCNotificationCenter(const OCNotificationCenter&) = delete;
  OCNotificationCenter& operator=(const OCNotificationCenter&) = delete;

  // Empty names are ignored.
  void AddNotification(const std::string& name);
  void RemoveNotification(const std::string& name);
  // Hands the notification to the command queue for delivery.
  void ReceiveNotification(const platform::Notification& notification);
  // Drops the callback: once this returns it neither runs nor starts.
  void ClearCallback();

  const std::shared_ptr<platform::SerialQueue>& command_queue() const { return command_queue_; }

 private:
  explicit OCNotificationCenter(Callback callback);
  // On command_queue.
  void Deliver(const platform::Notification& notification);

  std::shared_ptr<platform::SerialQueue> command_queue_;
  Callback callback_;                           // on command_queue
  std::multimap<std::string, uint64_t> tokens_;  // on command_queue: observations by name
};
