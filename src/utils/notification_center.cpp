#include "utils/notification_center.h"

#include <QMetaType>

#include "utils/oc_notification_center.h"

namespace utils {

class NotificationCenter::NotificationCenterImpl {
 public:
  explicit NotificationCenterImpl(NotificationCenter* owner)
      : owner_(owner),
        observer_(OCNotificationCenter::InitWithCallback(
            [this](const std::string& name, std::map<std::string, std::string>& user_info) {
              emit owner_->DidReceiveNotification(name, user_info);
            })) {}

  // Before the owner starts to go: no emission on it after this.
  void Shutdown() { observer_->ClearCallback(); }

  OCNotificationCenter& observer() { return *observer_; }

 private:
  NotificationCenter* owner_;
  std::shared_ptr<OCNotificationCenter> observer_;
};

NotificationCenter::NotificationCenter() : impl_(std::make_shared<NotificationCenterImpl>(this)) {
  const int id = qRegisterMetaType<std::map<std::string, std::string>>("NotificationUserInfo");
  // Queued calls look the types up as the signal spells them.
  if (QMetaType::type("std::map<std::string,std::string>") == QMetaType::UnknownType) {
    QMetaType::registerTypedef("std::map<std::string,std::string>", id);
  }
  qRegisterMetaType<std::string>("std::string");
}

NotificationCenter::~NotificationCenter() { impl_->Shutdown(); }

void NotificationCenter::AddObserver(const std::string& name) { impl_->observer().AddNotification(name); }

void NotificationCenter::RemoveObserver(const std::string& name) { impl_->observer().RemoveNotification(name); }

}  // namespace utils
