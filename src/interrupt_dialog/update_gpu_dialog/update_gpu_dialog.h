// Tells the user that the graphics driver is too old; its notice label
// links to the driver page.
#pragma once

#include <QString>

#include "event_report/utils_event_report.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"

class QLabel;

class UpdateGpuDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit UpdateGpuDialog(QWidget* parent = nullptr);

  // Which drivers count as too old is not settled: nothing fills or shows
  // the notice yet.
  void JudgeAndShowGpuDriverUpdateDialog();

 private:
  void OnLinkActivated();

  event::UtilsEventReport report_;
  QString manufacturer_;
  QString driver_url_;
  QString driver_version_;
  QLabel* notice_ = nullptr;
};
