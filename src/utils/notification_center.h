// Lets Qt code observe notifications that other parts of the program post by
// name on the process's notification centre; each arrives as
// DidReceiveNotification, emitted on the relay's own queue thread (receivers
// on other threads get it queued).
#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <string>

namespace utils {

class NotificationCenter : public QObject {
  Q_OBJECT

 public:
  class NotificationCenterImpl;

  NotificationCenter();
  ~NotificationCenter() override;

  // Empty names are ignored.
  void AddObserver(const std::string& name);
  void RemoveObserver(const std::string& name);

 signals:
  void DidReceiveNotification(std::string name, std::map<std::string, std::string> userInfo);

 private:
  std::shared_ptr<NotificationCenterImpl> impl_;
};

}  // namespace utils
