// The card that offers to install the dongle service.
#pragma once

#include "min_mode/tooltips/priority_tooltip_widget.h"

class DownwardTooltipBorder;
class Ui_DkvxsInstallToolstip;

class DkvxsInstallToolstip : public PriorityTooltipWidget {
  Q_OBJECT

 public:
  explicit DkvxsInstallToolstip(QWidget* parent = nullptr);
  ~DkvxsInstallToolstip() override;

 private:
  void InitUI();
  void InitButton();
  void InitText();
  void InitConnection();

  Ui_DkvxsInstallToolstip* ui_ = nullptr;
  DownwardTooltipBorder* border_ = nullptr;
};
