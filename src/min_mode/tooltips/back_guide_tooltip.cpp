#include "min_mode/tooltips/back_guide_tooltip.h"

#include "component/button/custom_push_button.h"
#include "component/tooltips/downward_tooltip_border.h"
#include "min_mode/tooltips/tooltip_buttons.h"
#include "ui_back_guide_tooltip.h"

BackGuideTooltip::BackGuideTooltip(QWidget* parent) : PriorityTooltipWidget(parent), ui_(new Ui_BackGuideTooltip) {
  priority = 3;
  ui_->setupUi(this);
  InitUI();
  InitConnection();
}

BackGuideTooltip::~BackGuideTooltip() { delete ui_; }

void BackGuideTooltip::InitUI() {
  border_ = new DownwardTooltipBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  InitButton();
  InitText();
}

void BackGuideTooltip::InitButton() { InitTooltipButton(ui_->back, tr("Back"), Qt::white); }

void BackGuideTooltip::InitText() { ui_->title->SetText(tr("Please complete the previous step first"), Qt::AlignCenter); }

void BackGuideTooltip::InitConnection() {
  connect(ui_->back, &QPushButton::clicked, this, [this] {
    hide();
    priority = -1;
    emit priorityChange();
  });
}
