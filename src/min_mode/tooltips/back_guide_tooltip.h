// The card that asks the user to complete the previous step first.
#pragma once

#include "min_mode/tooltips/priority_tooltip_widget.h"

class DownwardTooltipBorder;
class Ui_BackGuideTooltip;

class BackGuideTooltip : public PriorityTooltipWidget {
  Q_OBJECT

 public:
  explicit BackGuideTooltip(QWidget* parent = nullptr);
  ~BackGuideTooltip() override;

 private:
  void InitUI();
  void InitButton();
  void InitText();
  void InitConnection();

  Ui_BackGuideTooltip* ui_ = nullptr;
  DownwardTooltipBorder* border_ = nullptr;
};
