// The visible end of the self-update: owns the update service, starts the
// query at once, downloads the installer in the background when an update
// is found while no receiver is connected, and shows the new-version prompt
// once the installer is ready. Four pages on one stack: new version,
// downloading, download success and download failure.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "component/movable_widget.h"
#include "event_report/update_event_report.h"

class Controller;
class QResizeEvent;
class QShowEvent;
class Ui_UpdateWidget;
class UpdateService;

class UpdateWidget : public MovableWidget {
  Q_OBJECT

 public:
  explicit UpdateWidget(QWidget* parent = nullptr);
  ~UpdateWidget() override;

  // Follows the controller's connection; the forced-update handlers need it.
  void SetController(QSharedPointer<Controller> controller);
  // Opens the installer with the system's handler and quits.
  void ExecInstall();

 public slots:
  void OnQuerryUpdateInfoResult(bool need_update, bool is_force, const QString& update_info);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The pages' frame re-centres itself on the screen when shown; inside the
  // stack the current page belongs at the stack's origin.
  void showEvent(QShowEvent* event) override;

 private:
  friend class UpdateWidgetTestPeer;  // tests only

  void InitConnection();
  void InitUpdateServer();
  void OnDownloadProgress(long long value, long long total);
  void OnDownloadFinished(bool is_success);
  void FitToCurrentPage();
  void PlaceCurrentPage();
  // For a forced update: logs, cancels a connect attempt and ends the event
  // loop with 0. Nothing before SetController.
  void ExitIfForced(const char* button);

  Ui_UpdateWidget* ui_ = nullptr;
  int result_count_ = 0;
  bool download_allowed_ = true;
  bool force_ = false;
  std::unique_ptr<UpdateService> service_;
  QSharedPointer<Controller> controller_;
  event::UpdateEventReport reporter_;
};
