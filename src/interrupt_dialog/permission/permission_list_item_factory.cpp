#include "interrupt_dialog/permission/permission_list_item_factory.h"

#include "controller/controller.h"
#include "interrupt_dialog/permission/permission_list_item.h"
#include "orrin/utils/permission/permission_manager.h"
#include "utils/driver_manager/driver_manager.h"

PermissionListItem* PermissionListItemFactory::CreateItem(PermissionType type, QWidget* parent) {
  auto* item = new PermissionListItem(parent);
  auto* manager = kvs::utils::PermissionManager::GetInstance();
  switch (type) {
    case kScreenRecord:
      item->Init(tr("Record screen"), tr("Screen mirroring is available after turning it on"),
                 [manager] { return manager->CheckScreenCaptureAccess(); },
                 [manager] { manager->RequestScreenCaptureAccess(); }, type, kOpenPermission);
      break;
    case kAccessibility:
      item->Init(tr("Auxiliary control"),
                 tr("After turning it on, you can touch the computer in the opposite direction on the large screen"),
                 [manager] { return manager->CheckPostEventAccess(); },
                 [manager] { manager->RequestPostEventAccess(); }, type, kOpenPermission);
      break;
    case kLocation:
      item->Init(tr("Location"), tr("After turning it on, you can obtain Wi-Fi information and discover nearby devices"),
                 [] { return Controller::CheckLocationPermission(); },
                 [manager] { manager->RequestLocationAccessAndOpenPreference(); }, type, kOpenPermission);
      break;
    case kBluetooth:
      item->Init(tr("Bluetooth"), tr("Turn it on to discover nearby devices faster"),
                 [manager] { return manager->CheckBluetoothAccess(); },
                 [manager] { manager->RequestBluetoothAccess(); }, type, kOpenPermission);
      break;
    case kMicrophone:
      item->Init(tr("Microphone"),
                 tr("After turning it on, you can obtain ultrasonic information and discover nearby devices"),
                 [manager] { return manager->CheckMicrophoneAccess(); },
                 [manager] { manager->RequestMicrophoneAccess(); }, type, kOpenPermission);
      break;
    case kAudioDriver:
      item->Init(tr("Audio driver"), tr("After installation, you can experience audio sharing"),
                 [] { return utils::DriverManager::GetInstance()->RootDriverIsReady(); },
                 [] { utils::DriverManager::GetInstance()->InstallRootDriver(); }, type, kInstallDriver);
      break;
  }
  return item;
}
