#include "component/check_box/no_style_check_box.h"

#include "kvlog/log_fmt.h"
#include "ui_no_style_check_box.h"
#include "utils/log_tag.h"

NoStyleCheckBox::NoStyleCheckBox(QWidget* parent) : QWidget(parent), ui_(new Ui_NoStyleCheckBox) {
  ui_->setupUi(this);
  ui_->text->setWordWrap(true);
  connect(ui_->icon, &QPushButton::clicked, this, &NoStyleCheckBox::Clicked);
}

NoStyleCheckBox::~NoStyleCheckBox() { delete ui_; }

void NoStyleCheckBox::SetChecked(bool checked) {
  KVLOGI(utils::kLogTag, "{} set checked: {}", static_cast<const void*>(this), checked);
  ui_->icon->setChecked(checked);
}

bool NoStyleCheckBox::IsChecked() const { return ui_->icon->isChecked(); }

void NoStyleCheckBox::SetText(const QString& text) { ui_->text->setText(text); }

QString NoStyleCheckBox::Text() const { return ui_->text->text(); }

void NoStyleCheckBox::SetMargin(int left, int top, int right, int bottom) {
  ui_->main_layout->setContentsMargins(left, top, right, bottom);
}
