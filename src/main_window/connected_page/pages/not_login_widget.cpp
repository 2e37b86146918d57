#include "main_window/connected_page/pages/not_login_widget.h"

#include <QFont>

#include "component/button/color_series.h"
#include "event_report/login_event_report.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "ui_not_login_widget.h"
#include "utils/app_utils.h"

NotLoginWidget::NotLoginWidget(QWidget* parent) : QWidget(parent), ui_(new Ui::NotLoginWidget) {
  ui_->setupUi(this);
  InitLoginBtn();
  connect(ui_->login_btn, &QPushButton::clicked, this, &NotLoginWidget::OnLoginClicked);
}

NotLoginWidget::~NotLoginWidget() { delete ui_; }

void NotLoginWidget::InitLoginBtn() {
  const double scale = ScaleCache();
  QFont font;
  font.setPixelSize(static_cast<int>(14 * scale + 0.5));
  ui_->login_btn->SetSize(QSize(28, 36), QSize(314, 36));
  ui_->login_btn->SetColor(kBlueSeries);
  ui_->login_btn->SetPadding(116);
  ui_->login_btn->SetText(tr("Login"), font, Qt::white);
}

void NotLoginWidget::IniPosition(Position position) {
  position_ = position;
  QString text;
  switch (position) {
    case kFileShare:
      text = tr("Please log in to use the file sharing service to ensure information security");
      break;
    case kDeviceControl:
      text = tr("Please log in to use the device control service to assist in meeting recording");
      break;
    case kByom:
      text = tr("Please log in to use the BYOM conference service and link the conference room equipment to hold a "
                "meeting");
      break;
    default:
      return;
  }
  ui_->login_tips->SetText(text, Qt::AlignCenter);
  ui_->login_tips->setMaximumWidth(static_cast<int>(400 * ScaleCache() + 0.5));
}

void NotLoginWidget::OnLoginClicked() {
  if (QWidget* dialog = DialogManager::GetLoginDialog()) dialog->show();
  event::LoginEventReport report;
  switch (position_) {
    case kFileShare:
      report.FileshareLogin();
      break;
    case kDeviceControl:
      report.DevCtrlLogin();
      break;
    case kByom:
      report.ByomLogin();
      break;
    default:
      break;
  }
}
