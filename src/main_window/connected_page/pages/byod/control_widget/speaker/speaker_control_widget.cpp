#include "main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "interrupt_dialog/driver_install/byod_driver_install_dialog.h"
#include "ui_speaker_control_widget.h"
#include "utils/app_utils.h"
#include "utils/driver_manager/driver_manager.h"

SpeakerControlWidget::SpeakerControlWidget(QWidget* parent)
    : QWidget(parent), ui_(new Ui::SpeakerControlWidget), driver_dialog_(std::make_unique<ByodDriverInstallDialog>()) {
  ui_->setupUi(this);
  // The switch shows no text of its own.
  ui_->open_btn->setAccessibleName(tr("Speaker switch"));
  InitUI();
  InitSlots();
}

SpeakerControlWidget::~SpeakerControlWidget() { delete ui_; }

void SpeakerControlWidget::InitUI() {
  Toggled(false);
  driver_dialog_->Init([] { utils::DriverManager::GetInstance()->InstallRootDriver(); },
                       [] { return utils::DriverManager::GetInstance()->RootDriverIsReady(); });
}

void SpeakerControlWidget::InitSlots() {
  connect(ui_->open_btn, &QPushButton::clicked, this, [this] {
    if (utils::DriverManager::GetInstance()->RootDriverIsReady()) {
      emit SpeakerToggleClicked(!opend_);
    } else {
      driver_dialog_->show();
    }
  });
  connect(ui_->check_btn, &QPushButton::clicked, this, [this] { emit TestAudioClicked(); });
}

void SpeakerControlWidget::Toggled(bool open) {
  opend_ = open;
  ui_->detection_box->setVisible(open);
  setFixedHeight(static_cast<int>(ScaleCache() * (open ? 96 : 48) + 0.5));
  ui_->open_btn->setProperty("opend", open);
  style()->unpolish(this);
  style()->unpolish(ui_->open_btn);
  style()->polish(this);
  style()->polish(ui_->open_btn);
  repaint();
}

void SpeakerControlWidget::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QWidget::paintEvent(event);
}
