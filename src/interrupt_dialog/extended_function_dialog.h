// Turns the presentation page-flip and annotation extension on or off;
// every change passes through a confirmation and is stored in the
// settings.
#pragma once

#include <QSharedPointer>

#include "component/movable_widget.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"

class Controller;
class InterruptWidgetBorder;
class Ui_ExtendedFunctionDialog;

class ExtendedFunctionDialog : public MovableWidget {
  Q_OBJECT

 public:
  explicit ExtendedFunctionDialog(QWidget* parent = nullptr);
  ~ExtendedFunctionDialog() override;

  void SetController(QSharedPointer<Controller> controller);

  void OnFunctionToggleClick(bool checked);
  void OpenPPT();
  void ClosePPT();
  void OnPPTCancel();

 signals:
  // The new state is in Setting::kPPTFunction.
  void PPTFunctionChanged();

 private:
  Ui_ExtendedFunctionDialog* ui_ = nullptr;
  InterruptWidgetBorder* border_ = nullptr;
  QSharedPointer<Controller> controller_;
  InterruptWidgetDialog open_confirm_;
  InterruptWidgetDialog close_confirm_;
};
