#include "component/check_box/switch_btton.h"

#include <QStyle>

#include "ui_switch_btton.h"

SwitchBtton::SwitchBtton(QWidget* parent) : QWidget(parent), ui_(new Ui_SwitchBtton) {
  ui_->setupUi(this);
  connect(ui_->btn, &QPushButton::clicked, this, &SwitchBtton::OnBtnCliecked);
}

SwitchBtton::~SwitchBtton() { delete ui_; }

void SwitchBtton::SetAutoSwitch(bool auto_switch) { auto_switch_ = auto_switch; }

void SwitchBtton::SetChecked(bool checked) {
  checked_ = checked;
  ui_->btn->setProperty("opend", checked);
  // The property selector is only evaluated again on a fresh polish.
  style()->unpolish(this);
  style()->unpolish(ui_->btn);
  style()->polish(this);
  style()->polish(ui_->btn);
  repaint();
}

void SwitchBtton::OnBtnCliecked() {
  const bool old = checked_;
  if (auto_switch_) SetChecked(!old);
  emit Clicked(!old);
}
