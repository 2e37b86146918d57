#include "interrupt_dialog/permission/permission_list_item.h"

#include <QTimer>

#include "component/button/color_series.h"
#include "data_center/data_center.h"
#include "ui_permission_list_item.h"

namespace {

constexpr int kPermissionItemPollMs = 200;
constexpr int kDescInset = 20;

QFont PermissionItemFont14() {
  QFont font;
  font.setPixelSize(14);
  return font;
}

}  // namespace

PermissionListItem::PermissionListItem(QWidget* parent) : QWidget(parent), ui_(new Ui_PermissionListItem) {
  ui_->setupUi(this);
}

PermissionListItem::~PermissionListItem() { delete ui_; }

void PermissionListItem::Init(const QString& name, const QString& explanation, std::function<bool()> check,
                              std::function<void()> action, PermissionType type, InstallType install_type) {
  ui_->title->setText(name);
  explanation_ = explanation;
  ui_->desc->setPlainText(explanation_);
  ui_->desc->setAlignment(Qt::AlignLeft);
  action_ = std::move(action);
  check_ = std::move(check);
  type_ = type;
  install_type_ = install_type;
  if (!timer_) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &PermissionListItem::Poll);
    connect(ui_->btn, &QPushButton::clicked, this, [this] {
      if (action_) action_();
    });
  }
  ui_->desc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool PermissionListItem::Check() const { return check_ && check_(); }

void PermissionListItem::setPermissionAllow(bool allow) {
  if (allow == permission_allow_) return;
  permission_allow_ = allow;
  emit permissionAllowChange();
}

void PermissionListItem::Poll() {
  const bool allowed = Check();
  ui_->btn->SetSize(QSize(44, 36), QSize(200, 36));
  ui_->btn->setEnabled(!allowed);
  ui_->btn->SetPadding(12);
  QString text;
  if (allowed) {
    ui_->btn->SetColor(kGraySeries);
    text = install_type_ == kInstallDriver ? tr("Installed") : tr("Opened");
  } else {
    ui_->btn->SetColor(kBlueSeries);
    text = install_type_ == kInstallDriver ? tr("Install") : tr("Go to open");
  }
  ui_->btn->SetText(text, PermissionItemFont14(), Qt::white);
  // The explanation gives way to the button's text, never the other way round.
  ui_->btn->setMinimumWidth(ui_->btn->sizeHint().width());
  if (type_ == kBluetooth) DataCenter::GetBluetoothData()->SetEnable(allowed);
  setProperty("permissionAllow", allowed);
  QTimer::singleShot(0, this, [this] {
    ui_->desc->CheckMaxWidth(ui_->title->width() - kDescInset);
    ui_->desc->setPlainText(explanation_);
    ui_->desc->setAlignment(Qt::AlignLeft);
  });
}

void PermissionListItem::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (timer_) timer_->start(kPermissionItemPollMs);
}

void PermissionListItem::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (timer_) timer_->stop();
}
