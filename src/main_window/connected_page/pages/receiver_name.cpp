#include "main_window/connected_page/pages/receiver_name.h"

#include <QCoreApplication>
#include <memory>
#include <string>

#include "connection/device_info.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"

QString ReceiverName(const QSharedPointer<Controller>& controller) {
  if (controller) {
    std::string name;
    if (std::shared_ptr<SdkObj> sdk = controller->GetSdkObj()) name = sdk->GetRemoteDeviceName();
    if (name.empty()) {
      const connection::DeviceInfo row = controller->GetLastDeviceInfo();
      name = !row.dev_name.empty() ? row.dev_name : row.wifi_info.ssid;
    }
    if (!name.empty()) return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
  }
  return QCoreApplication::translate("MainWindow", "Unknown device");
}
