#include "interrupt_dialog/save_log/save_result_dialog.h"

#include <QFont>
#include <QPixmap>

#include "component/button/color_series.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "ui_save_result_dialog.h"

SaveResultDialog::SaveResultDialog() : MovableWidget(nullptr), ui_(new Ui_SaveResultDialog) {
  ui_->setupUi(this);
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);
  ui_->icon->setScaledContents(true);
  ui_->description->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  // It may hold a folder's name.
  ui_->description->setTextFormat(Qt::PlainText);
  border_ = new InterruptWidgetBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  border_->SetMainButton(ui_->btn);
  ui_->btn->SetSize(QSize(180, 36), QSize(400, 36));
  ui_->btn->SetColor(kBlueSeries);
  ui_->btn->SetPadding(40);
  connect(ui_->btn, &QPushButton::clicked, this, &SaveResultDialog::buttonClicked);
  connect(border_, &InterruptWidgetBorder::closeClicked, this, &SaveResultDialog::closeClicked);
}

SaveResultDialog::~SaveResultDialog() { delete ui_; }

void SaveResultDialog::SetTitle(const QString& text) { ui_->title->setText(text); }

void SaveResultDialog::SetDescription(const QString& text) { ui_->description->setText(text); }

void SaveResultDialog::SetIconPath(const QString& path) {
  const QPixmap pixmap(path);
  ui_->icon->setPixmap(pixmap.scaled(ui_->icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SaveResultDialog::SetButtonText(const QString& text) {
  QFont font = ui_->btn->font();
  font.setPixelSize(14);
  ui_->btn->SetText(text, font, Qt::white);
}
