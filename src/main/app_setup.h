// The client's object graph, built and torn down by the frame's five phases:
// the settings-derived identity, the controller, the dialogs, the mirror
// manager, the two windows and the update widget, the services and the
// connect at start; on the way out the request context stops, the windows
// close on a restart and the SDK object is released. Main thread only.
#pragma once

#include <QCommandLineParser>
#include <QSharedPointer>
#include <memory>
#include <string>

#include "main/app_frame.h"

class Controller;
class DoNotDisturbDialog;
class MainWindow;
class MinModeMainWidget;
class MirrorListData;
class MirrorManager;
class PermissionDialog;
class SatisfactionSurveyDialog;
class SavelogLoadingDialog;
class SwitchDeviceDialog;
class UpdateWidget;
class WindowModeManager;

namespace platform {
class SystemNotificationCenter;
}  // namespace platform

namespace app {

// The screen-share flags handed to the controller: video 0x10, audio 0.
inline constexpr unsigned long long kScreenShareFlags = 0x1000000000ULL;

// Shows the observer (the main window) when the reopen notification comes;
// nothing without an observer. Runs on the notification centre's thread.
void ReopenCallback(platform::SystemNotificationCenter* center, void* observer, const std::string& name,
                    const void* object, const void* user_info);

class ClientSetup {
 public:
  ClientSetup();
  ~ClientSetup();
  ClientSetup(const ClientSetup&) = delete;
  ClientSetup& operator=(const ClientSetup&) = delete;

  void SetupPhase1(QCommandLineParser& parser);
  void SetupPhase2(QCommandLineParser& parser);
  void TeardownPhase1(QCommandLineParser& parser);
  void TeardownPhase2(QCommandLineParser& parser);
  void TeardownPhase3(QCommandLineParser& parser);

  // The five phases bound to this object, for app::RunMain.
  Phases MakePhases();

  QSharedPointer<Controller> controller() const { return controller_; }
  MainWindow* main_window() const { return main_window_.get(); }
  MinModeMainWidget* min_mode_widget() const { return min_mode_widget_.get(); }
  UpdateWidget* update_widget() const { return update_widget_.get(); }
  WindowModeManager* window_mode_manager() const { return window_mode_manager_; }
  std::shared_ptr<MirrorManager> mirror_manager() const { return mirror_manager_; }
  std::shared_ptr<MirrorListData> mirror_list_data() const { return mirror_list_data_; }

 private:
  void StopObservingReopen();
  void ReleaseMinModeWidget();
  void ReleaseMainWindow();

  QSharedPointer<Controller> controller_;
  QSharedPointer<PermissionDialog> permission_dialog_;
  QSharedPointer<DoNotDisturbDialog> do_not_disturb_dialog_;
  QSharedPointer<SwitchDeviceDialog> switch_device_dialog_;
  QSharedPointer<SatisfactionSurveyDialog> satisfaction_survey_dialog_;
  QSharedPointer<SavelogLoadingDialog> savelog_dialog_;
  std::shared_ptr<MirrorListData> mirror_list_data_;
  std::shared_ptr<MirrorManager> mirror_manager_;
  std::shared_ptr<MainWindow> main_window_;
  std::shared_ptr<MinModeMainWidget> min_mode_widget_;
  // Shared by the two windows; never deleted.
  WindowModeManager* window_mode_manager_ = nullptr;
  std::unique_ptr<UpdateWidget> update_widget_;
  std::shared_ptr<platform::SystemNotificationCenter> reopen_center_;
};

}  // namespace app
