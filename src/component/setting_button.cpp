#include "component/setting_button.h"

#include <QStyle>

#include "component/button/style_template.h"
#include "ui_setting_button.h"
#include "utils/text_utils.h"

namespace {
constexpr int kSettingTextPixelSize = 11;
}  // namespace

SettingButton::SettingButton(QWidget* parent) : QPushButton(parent), ui_(new Ui_SettingButton) {
  ui_->setupUi(this);
  setFocusPolicy(Qt::NoFocus);
  setCheckable(true);
  ui_->icon->setScaledContents(true);
}

SettingButton::~SettingButton() { delete ui_; }

SettingButton* SettingButton::SetIcon(const QString& path) {
  icon_ = QPixmap(path);
  if (!selected_) ui_->icon->setPixmap(icon_);
  return this;
}

SettingButton* SettingButton::SetActiveIcon(const QString& path) {
  active_icon_ = QPixmap(path);
  if (selected_) ui_->icon->setPixmap(active_icon_);
  return this;
}

SettingButton* SettingButton::SetText(const QString& text) {
  QFont font = ui_->text->font();
  font.setPixelSize(component::Scaled(kSettingTextPixelSize));
  ui_->text->setText(GetElidedText(text, font, width(), 1));
  ui_->text->setToolTip(text);
  return this;
}

void SettingButton::SetSelected(bool selected) {
  selected_ = selected;
  ShowState(selected_);
}

bool SettingButton::IsSelected() const { return selected_; }

void SettingButton::mousePressEvent(QMouseEvent* event) {
  QPushButton::mousePressEvent(event);
  ShowState(true);
}

void SettingButton::mouseReleaseEvent(QMouseEvent* event) {
  // The owner may call SetSelected from clicked, emitted in here.
  QPushButton::mouseReleaseEvent(event);
  ShowState(selected_);
}

void SettingButton::ShowState(bool active) {
  ui_->icon->setPixmap(active ? active_icon_ : icon_);
  setProperty("active", active);
  style()->polish(ui_->text);
  repaint();
}
