#include "main_window/more_menu.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "component/check_box/switch_btton.h"
#include "config/setting.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"

namespace {

constexpr int kMenuBand = 8;
constexpr int kMenuRadius = 8;
constexpr int kMenuWidth = 220;
constexpr int kMenuItemHeight = 36;
const char kMenuItemStyle[] =
    "QPushButton { border: none; border-radius: 6px; padding: 0px 12px; text-align: left;"
    " font-size: 14px; color: rgba(0, 0, 0, 0.9); background: transparent; }"
    "QPushButton:hover { background-color: #F5F5F7; }"
    "QPushButton:pressed { background-color: #E8E8EC; }"
    "QPushButton:disabled { color: rgba(0, 0, 0, 0.3); }";

}  // namespace

namespace menu_look {

void PaintBody(QWidget* panel, const QMargins& band) {
  QPainter painter(panel);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(panel->rect()).adjusted(band.left(), band.top(), -band.right(), -band.bottom());
  // A soft shadow: a few wider, fainter outlines under the body.
  for (int i = band.top(); i > 0; --i) {
    QPainterPath path;
    path.addRoundedRect(body.adjusted(-i, -i + 2, i, i + 2), kMenuRadius + i, kMenuRadius + i);
    painter.fillPath(path, QColor(0, 0, 0, 6));
  }
  QPainterPath path;
  path.addRoundedRect(body, kMenuRadius, kMenuRadius);
  painter.fillPath(path, Qt::white);
}

QPushButton* MakeItem(QWidget* parent, const char* object_name, const QString& text) {
  auto* item = new QPushButton(text, parent);
  item->setObjectName(QString::fromLatin1(object_name));
  item->setAccessibleName(text);
  item->setFlat(true);
  item->setCursor(Qt::PointingHandCursor);
  item->setFocusPolicy(Qt::StrongFocus);
  item->setMinimumHeight(kMenuItemHeight);
  item->setStyleSheet(QString::fromLatin1(kMenuItemStyle));
  return item;
}

}  // namespace menu_look

MoreMenu::MoreMenu(QWidget* parent) : CustomMenu(true, parent) {
  setObjectName(QStringLiteral("more_menu"));
  setAccessibleName(tr("More"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMenuBand, kMenuBand, kMenuBand, kMenuBand);
  SetMargin(layout->contentsMargins());
  layout->setSpacing(0);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(6, 6, 6, 6);
  body->setSpacing(2);
  layout->addLayout(body);

  feedback_ = menu_look::MakeItem(this, "feedback_item", tr("Feedback"));
  save_log_ = menu_look::MakeItem(this, "save_log_item", tr("Export logs"));
  body->addWidget(feedback_);
  body->addWidget(save_log_);

  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("ultrasonic_row"));
  row->setMinimumHeight(kMenuItemHeight);
  auto* row_layout = new QHBoxLayout(row);
  row_layout->setContentsMargins(12, 0, 8, 0);
  auto* label = new QLabel(tr("Ultrasonic discovery"), row);
  label->setObjectName(QStringLiteral("ultrasonic_label"));
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0, 0, 0, 0.9);"));
  ultrasonic_ = new SwitchBtton(row);
  ultrasonic_->setObjectName(QStringLiteral("ultrasonic_switch"));
  ultrasonic_->SetAutoSwitch(false);
  ultrasonic_->setAccessibleName(label->text());
  // The switch's own button is what a screen reader and a keyboard reach.
  if (auto* button = ultrasonic_->findChild<QPushButton*>()) button->setAccessibleName(label->text());
  label->setBuddy(ultrasonic_);
  row_layout->addWidget(label, 1);
  row_layout->addWidget(ultrasonic_);
  body->addWidget(row);

  about_ = menu_look::MakeItem(this, "about_item", tr("About"));
  quit_ = menu_look::MakeItem(this, "quit_item", tr("Quit"));
  body->addWidget(about_);
  body->addWidget(quit_);

  connect(feedback_, &QPushButton::clicked, this, &MoreMenu::FeedbackClicked);
  connect(save_log_, &QPushButton::clicked, this, &MoreMenu::SaveLogClicked);
  connect(about_, &QPushButton::clicked, this, &MoreMenu::AboutClicked);
  connect(quit_, &QPushButton::clicked, this, &MoreMenu::QuitClicked);
  connect(ultrasonic_, &SwitchBtton::Clicked, this, &MoreMenu::UltrasonicClicked);
  Refresh(false);
  // Its own width, or what the longest entry needs in the language shown.
  setFixedWidth(std::max(kMenuWidth + 2 * kMenuBand, layout->sizeHint().width()));
  adjustSize();
}

void MoreMenu::SetSaveLogAvailable(bool available) {
  save_log_available_ = available;
  save_log_->setEnabled(available);
}

void MoreMenu::Refresh(bool ask_dialogs) {
  if (ask_dialogs) {
    feedback_->setEnabled(DialogManager::GetFeedbackDialog() != nullptr);
    about_->setEnabled(DialogManager::GetAboutDialog() != nullptr);
  }
  save_log_->setEnabled(save_log_available_);
  const bool on = Setting::GetInstance()->GetSwitchValue(Setting::kUltrasonicEnable);
  ultrasonic_->SetChecked(on);
}

void MoreMenu::showEvent(QShowEvent* event) {
  Refresh();
  CustomMenu::showEvent(event);
}

void MoreMenu::paintEvent(QPaintEvent*) { menu_look::PaintBody(this, QMargins(kMenuBand, kMenuBand, kMenuBand, kMenuBand)); }
