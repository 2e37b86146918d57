// Log export: the progress notice ("Saving logs to local", a spinner and
// "Cancel") over a worker thread "SaveLog" that zips the program's log folder
// into the desktop folder (the home folder without one), then the result
// dialog, which names the folder.
#pragma once

#include <QMovie>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "interrupt_dialog/save_log/save_result_dialog.h"

namespace bugreport {
class ReportInfo;
}

class SavelogLoadingDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  // Writes the log set to the path and returns the library's result code.
  using CaptureFunction = std::function<int(const std::shared_ptr<bugreport::ReportInfo>&, const std::string&)>;
  // What a run shares with the dialog: the lock under which the worker's last
  // flag check and result go out, and the dialog while it lives.
  struct Link;

  explicit SavelogLoadingDialog(QWidget* parent = nullptr);
  ~SavelogLoadingDialog() override;

  void ShowAndSaveLog();
  // Replaces the archive step (bugreport::CaptureLog); for later runs.
  void SetCaptureFunction(CaptureFunction capture);

 signals:
  void SaveResult(int code);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void StopRun();
  void Cancel();
  void HandleResult(int code);
  void HandleResultButton();

  QMovie movie_;
  bool last_failed_ = false;
  SaveResultDialog result_dialog_;
  std::shared_ptr<std::atomic<bool>> run_flag_;
  std::thread worker_;
  std::shared_ptr<Link> link_;
  CaptureFunction capture_;
  // Where the current run writes its archive.
  QString folder_;
};
