#include "component/close_bar.h"

#include "ui_close_bar.h"

CloseBar::CloseBar(QWidget* parent) : QWidget(parent), ui_(new Ui_CloseBar) {
  ui_->setupUi(this);
  ui_->win_close->hide();
  InitSlots();
}

CloseBar::~CloseBar() { delete ui_; }

void CloseBar::SetMargin(int left, int top, int right, int bottom) {
  ui_->main_layout->setContentsMargins(left, top, right, bottom);
}

void CloseBar::InitSlots() {
  connect(ui_->mac_close, &QPushButton::clicked, this, &CloseBar::CloseClicked);
  connect(ui_->win_close, &QPushButton::clicked, this, &CloseBar::CloseClicked);
}
