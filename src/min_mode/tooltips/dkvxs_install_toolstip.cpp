#include "min_mode/tooltips/dkvxs_install_toolstip.h"

#include "component/button/border_push_button.h"
#include "component/button/custom_push_button.h"
#include "component/tooltips/downward_tooltip_border.h"
#include "interrupt_dialog/driver_install/dkvxs_install_method.h"
#include "min_mode/tooltips/tooltip_buttons.h"
#include "ui_dkvxs_install_toolstip.h"

DkvxsInstallToolstip::DkvxsInstallToolstip(QWidget* parent)
    : PriorityTooltipWidget(parent), ui_(new Ui_DkvxsInstallToolstip) {
  priority = 3;
  ui_->setupUi(this);
  InitUI();
  InitConnection();
}

DkvxsInstallToolstip::~DkvxsInstallToolstip() { delete ui_; }

void DkvxsInstallToolstip::InitUI() {
  border_ = new DownwardTooltipBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  InitButton();
  InitText();
}

void DkvxsInstallToolstip::InitButton() {
  InitTooltipButton(ui_->install, tr("Install"), Qt::white);
  InitTooltipButton(ui_->cancel, tr("Later"), kBlueSeries.normal);
}

void DkvxsInstallToolstip::InitText() {
  ui_->title->SetText(tr("First use configuration"), Qt::AlignCenter);
  ui_->specific->SetText(tr("We could start this app automatically when ZENTOR dongle inserted by install a service"),
                         Qt::AlignCenter);
}

void DkvxsInstallToolstip::InitConnection() {
  connect(ui_->install, &QPushButton::clicked, this, [this] {
    InstallDkvxs();
    priority = -99;
    emit priorityChange();
    hide();
  });
  connect(ui_->cancel, &QPushButton::clicked, this, [this] {
    hide();
    priority = -99;
    emit priorityChange();
  });
}
