#include "min_mode/tooltips/choose_screen_tooltip.h"

#include <QColor>
#include <QFont>
#include <QPushButton>

#include "component/button/color_series.h"
#include "component/tooltips/downward_tooltip_border.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "ui_choose_screen_tooltip.h"
#include "utils/log_tag.h"

namespace {

MirrorData* Mirror() { return DataCenter::Instance()->GetMirrorData(); }

}  // namespace

ChooseScreenTooltip::ChooseScreenTooltip(QWidget* parent)
    : PriorityTooltipWidget(parent), ui_(new Ui_ChooseScreenTooltip) {
  priority = 0;
  ui_->setupUi(this);
  InitSlots();
  InitUI();
}

ChooseScreenTooltip::~ChooseScreenTooltip() { delete ui_; }

void ChooseScreenTooltip::SetController(QSharedPointer<Controller> controller) {
  if (controller_) disconnect(controller_.data(), nullptr, this, nullptr);
  controller_ = std::move(controller);
  if (controller_)
    connect(controller_.data(), &Controller::ServiceInitSuccess, this, &ChooseScreenTooltip::OnServiceInitSuccess);
}

void ChooseScreenTooltip::InitSlots() {
  connect(ui_->pre_btn, &QPushButton::clicked, this, &ChooseScreenTooltip::OnClickPre);
  connect(ui_->next_btn, &QPushButton::clicked, this, &ChooseScreenTooltip::OnClickNext);
  connect(ui_->screen1, &ChooseScreenItem::Clicked, this, &ChooseScreenTooltip::OnLeftScreenClicked);
  connect(ui_->screen2, &ChooseScreenItem::Clicked, this, &ChooseScreenTooltip::OnRightScreenClicked);
  connect(ui_->disconnect_btn, &QPushButton::clicked, this, &ChooseScreenTooltip::DisconnectBtnClicked);
  connect(Mirror(), &MirrorData::ReceiverScreenNameListChanged, this, &ChooseScreenTooltip::RefreshScreenItems);
  connect(Mirror(), &MirrorData::ReceiverCurrentScreenNameChanged, this, &ChooseScreenTooltip::OnCurrentChanged);
}

void ChooseScreenTooltip::InitUI() {
  border_ = new DownwardTooltipBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);

  ColorSeries colors = kRedSeries;
  colors.shadow = QColor(0, 0, 0, 0);
  ui_->disconnect_btn->SetColor(colors);
  ui_->disconnect_btn->SetSize(QSize(382, 30), QSize(382, 30));
  QFont font;
  font.setPixelSize(14);
  ui_->disconnect_btn->SetText(tr("Disconnect"), font, Qt::white);
}

void ChooseScreenTooltip::ChangeWindow(int index) {
  const QStringList names = Mirror()->GetReceiverScreenNameList();
  const QString current = Mirror()->GetReceiverCurrentScreenName();
  const int count = names.size();
  if (count == 0) {
    ui_->screen1->SetName(tr("Desktop"));
    ui_->screen1->SetSelected(true);
    ui_->screen2->SetVisible(false);
    ui_->pre_btn->hide();
    ui_->next_btn->hide();
    KVLOGE(utils::kLogTag, "screen is null");
    return;
  }
  if (index < 0 || index >= count) {
    KVLOGE(utils::kLogTag, "invaild index");
    return;
  }
  ui_->screen1->SetName(names.at(index));
  ui_->screen1->SetSelected(names.at(index) == current);
  if (index + 1 < count) {
    ui_->screen2->SetName(names.at(index + 1));
    ui_->screen2->SetSelected(names.at(index + 1) == current);
    ui_->screen2->SetVisible(true);
  } else {
    ui_->screen2->SetVisible(false);
  }
  ui_->next_btn->setVisible(index < count - 2);
  ui_->pre_btn->setVisible(index != 0);
  window_start_ = index;
}

void ChooseScreenTooltip::OnClickPre() { ChangeWindow(window_start_ - 1); }

void ChooseScreenTooltip::OnClickNext() { ChangeWindow(window_start_ + 1); }

void ChooseScreenTooltip::RefreshScreenItems() {
  const QStringList names = Mirror()->GetReceiverScreenNameList();
  const QString current = Mirror()->GetReceiverCurrentScreenName();
  if (current.isEmpty()) return;
  const int count = names.size();
  const int i = names.indexOf(current);
  // The last screen shows in the right entry.
  const int start = (count >= 2 && i + 1 >= count) ? i - 1 : i;
  ChangeWindow(start);
  emit ScreenListChanged();
}

void ChooseScreenTooltip::OnLeftScreenClicked() { ChangeSelected(ui_->screen1->GetName()); }

void ChooseScreenTooltip::OnRightScreenClicked() { ChangeSelected(ui_->screen2->GetName()); }

void ChooseScreenTooltip::ChangeSelected(const QString& name) {
  if (name == Mirror()->GetReceiverCurrentScreenName()) return;
  emit ScreenItemClicked();
  Mirror()->SetReceiverCurrentScreenName(name);
}

void ChooseScreenTooltip::OnCurrentChanged() {
  const QString current = Mirror()->GetReceiverCurrentScreenName();
  ui_->screen1->SetSelected(ui_->screen1->GetName() == current);
  ui_->screen2->SetSelected(ui_->screen2->GetName() == current);
  if (!controller_) {
    KVLOGE(utils::kLogTag, "controller is null");
    return;
  }
  if (auto service = controller_->GetScreenShareService()) {
    service->ChooseScreen(current);
    service->NotifyRemoteScreenNameVisible(false);
  }
}

void ChooseScreenTooltip::OnServiceInitSuccess(ServiceClass service_class) {
  if (service_class != 0) return;
  if (!controller_) {
    KVLOGE(utils::kLogTag, "controller is null");
    return;
  }
  if (auto service = controller_->GetScreenShareService())
    connect(service.get(), &ScreenShareService::NotifyReceiverScreenInfo, Mirror(),
            &MirrorData::OnNotifyReceiverScreenInfo);
}
