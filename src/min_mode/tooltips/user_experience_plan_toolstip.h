// The card that asks for consent to the user experience plan.
#pragma once

#include <QSharedPointer>

#include "min_mode/tooltips/priority_tooltip_widget.h"

class DownwardTooltipBorder;
class UserExperiencePlanData;
class Ui_UserExperiencePlanToolstip;

class UserExperiencePlanToolstip : public PriorityTooltipWidget {
  Q_OBJECT

 public:
  explicit UserExperiencePlanToolstip(QWidget* parent = nullptr);
  ~UserExperiencePlanToolstip() override;

 private:
  void InitUI();
  void InitButton();
  void InitText();
  void InitConnection();
  // Stores the answer, starts or closes analytics and dismisses the card.
  void Answer(bool agree);

  Ui_UserExperiencePlanToolstip* ui_ = nullptr;
  DownwardTooltipBorder* border_ = nullptr;
  // Nothing sets it: the links then open nothing.
  QSharedPointer<UserExperiencePlanData> data_;
};
