// The one object through which the pages start, switch and stop a screen
// share: picks the content from the mirror source list, opens and closes the
// virtual extended display, hands the mirroring settings to the screen-share
// service, switches touch-back, reports each start and runs the presentation
// client while a share runs. Main thread only.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <memory>
#include <vector>

#include "controller/service_class.h"
#include "event_report/mirror_event_report.h"
#include "orrin/utils/sdk_types.h"

class Controller;
class DataItem;
class MirrorListData;
class PermissionDialog;
class VirtualScreenErrorDialog;

namespace ppt {
class PPTModeController;
}
namespace videosource {
class IVideoContent;
}

class MirrorManager : public QObject {
  Q_OBJECT

 public:
  explicit MirrorManager(QObject* parent = nullptr);
  ~MirrorManager() override;

  void SetController(QSharedPointer<Controller> controller);
  void SetMirrorListData(std::shared_ptr<MirrorListData> list);
  void SetScreenPermissionWidget(QSharedPointer<PermissionDialog> widget);

  // Cast mode 0 when joining casts is set, else 1.
  bool StartMirror();
  bool StartMirror(kvs::utils::CastMode mode);
  void StopMirror();
  bool IsMirroring() const { return is_mirroring_; }
  bool CheckScreenPermission() const;

  // For tests: the notice shown when the virtual display cannot be opened.
  VirtualScreenErrorDialog* GetVirtualScreenErrorDialog() const { return virtual_screen_error_dialog_.get(); }
  // For tests: the presentation client of the current session, or null.
  QSharedPointer<ppt::PPTModeController> GetPptController() const { return ppt_controller_; }

 signals:
  void WindowLost();

 private:
  void InitSlots();
  void OnServiceInitSuccess(ServiceClass service_class);
  void OnConnected(int error_code);
  void OnDisconnect();
  void OnSelectedChanged();
  void OnWindowLose();
  void OnStarted();
  void OnStoped();
  void OnAuidioStoped();
  void BeforeSDKMirroStart();
  void SyncContent();
  bool CheckContent();
  std::shared_ptr<videosource::IVideoContent> GetContent(std::shared_ptr<DataItem> data);
  void InitPptMark();
  void InitSessionConfig();
  void InitMirrorConfig();
  void StartPptMarkClient();
  void StopPptMarkClient();
  void UpdateTouchToggled();
  void SetTouchBack(bool open);
  void UpdateTouchEnableStatus(const std::vector<std::shared_ptr<DataItem>>& list);

  std::unique_ptr<VirtualScreenErrorDialog> virtual_screen_error_dialog_;
  bool is_mirroring_ = false;
  QSharedPointer<Controller> controller_;
  std::shared_ptr<MirrorListData> mirror_list_data_;
  event::MirrorEventReport mirror_event_report_;
  QSharedPointer<PermissionDialog> screen_permission_widget_;
  QSharedPointer<ppt::PPTModeController> ppt_controller_;
};
