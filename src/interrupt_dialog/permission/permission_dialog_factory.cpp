#include "interrupt_dialog/permission/permission_dialog_factory.h"

#include "controller/controller.h"
#include "orrin/utils/permission/permission_manager.h"

QSharedPointer<PermissionDialog> PermissionDialogFactory::CreatePermissionDialog(PermissionType type) {
  QSharedPointer<PermissionDialog> dialog(new PermissionDialog(nullptr));
  auto* manager = kvs::utils::PermissionManager::GetInstance();
  const QString title = tr("Security and privacy");
  switch (type) {
    case kScreenRecord:
      dialog->Init(
          title, tr("Can't get screen shot,"), tr("Screen recording permission management"),
          [manager] { return manager->CheckScreenCaptureAccess(); },
          [manager] { manager->RequestScreenCaptureAccess(); }, type);
      break;
    case kAccessibility:
      dialog->Init(
          title, tr("Unable to touch back,"), tr("Auxiliary function permission management"),
          [manager] { return manager->CheckPostEventAccess(); }, [manager] { manager->RequestPostEventAccess(); },
          type);
      break;
    case kLocation:
      dialog->Init(
          title, tr("Unable to get nearby devices,"), tr("Positioning Permissions"),
          [] { return Controller::CheckLocationPermission(); },
          [manager] { manager->RequestLocationAccessAndOpenPreference(); }, type);
      break;
    default:
      break;
  }
  return dialog;
}
