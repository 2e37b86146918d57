// The screen-choice card under the mini-mode bar: the receiver's screens in
// two entries with arrows to page through them, the current one marked, and
// a Disconnect button. It routes the screen-share service's screen lists into
// the mirroring model and follows that model's two change signals.
#pragma once

#include <QSharedPointer>
#include <QString>

#include "controller/service_class.h"
#include "min_mode/tooltips/priority_tooltip_widget.h"

class Controller;
class DownwardTooltipBorder;
class Ui_ChooseScreenTooltip;

class ChooseScreenTooltip : public PriorityTooltipWidget {
  Q_OBJECT

 public:
  explicit ChooseScreenTooltip(QWidget* parent = nullptr);
  ~ChooseScreenTooltip() override;

  void SetController(QSharedPointer<Controller> controller);

 signals:
  void DisconnectBtnClicked();
  void ScreenListChanged();
  void ScreenItemClicked();

 private:
  // Plain members connected by pointer: the card declares no slots.
  void OnClickPre();
  void OnClickNext();
  void OnLeftScreenClicked();
  void OnRightScreenClicked();
  void RefreshScreenItems();
  void OnCurrentChanged();
  void OnServiceInitSuccess(ServiceClass service_class);
  void InitSlots();
  void InitUI();
  void ChangeWindow(int index);
  void ChangeSelected(const QString& name);

  Ui_ChooseScreenTooltip* ui_ = nullptr;
  int window_start_ = 0;
  DownwardTooltipBorder* border_ = nullptr;
  QSharedPointer<Controller> controller_;
};
