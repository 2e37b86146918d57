#include "utils/dock_click_handler.h"

#include <QGuiApplication>

#include "kvlog/log_fmt.h"
#include "platform/system_notifications.h"
#include "platform/workspace/application_reopen.h"
#include "utils/log_tag.h"

namespace utils {

void SetupDockClickHandler() {
  // The shared application object: a GUI application is the one that gets
  // reopen requests.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  auto hook = platform::ApplicationReopen::Default();
  if (!hook) return;
  if (hook->HasHandler()) {
    if (hook->ReplaceHandler(&DockClickHandler)) {
      KVLOGI(kLogTag, "Registered dock click handler (replaced original method)");
    } else {
      KVLOGW(kLogTag, "Failed to replace method for dock click handler");
    }
    return;
  }
  if (hook->AddHandler(&DockClickHandler)) {
    KVLOGI(kLogTag, "Registered dock click handler");
  } else {
    KVLOGW(kLogTag, "Failed to register dock click handler");
  }
}

bool DockClickHandler() {
  if (auto center = platform::SystemNotificationCenter::Default()) center->Post(kClientReopenNotification);
  return true;
}

}  // namespace utils
