#include "main_window/connected_page/pages/mirror_page/mirror_options/option_item.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "ui_option_item.h"
#include "utils/app_utils.h"

namespace {
const char* const kSelected = ":/image/checkbox_selected@2x.png";
const char* const kUnselected = ":/image/checkbox_unselect@2x.png";
// The form's row height, for a name on one line.
constexpr int kRowHeight = 30;
// A wrapped name keeps this much room above and below it.
constexpr int kWrappedPadding = 3;
constexpr int kMaxLines = 2;

}  // namespace

OptionItem::OptionItem(QWidget* parent) : QPushButton(parent), ui_(new Ui::OptionItem) {
  ui_->setupUi(this);
  setCheckable(true);
  ui_->option_icon_->setScaledContents(true);
  ui_->option_checked_->setScaledContents(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_LayoutUsesWidgetRect);
  // The name takes all the room between icon and check mark.
  ui_->option_name_->setSizePolicy(QSizePolicy::Ignored, ui_->option_name_->sizePolicy().verticalPolicy());
  ui_->horizontalLayout->setStretchFactor(ui_->option_name_, 1);
  ui_->option_name_->installEventFilter(this);
  QTimer::singleShot(0, this, [this] { ShowCheckImage(kUnselected); });
  connect(this, &QPushButton::toggled, this, &OptionItem::OnToggleBtn);
}

OptionItem::~OptionItem() { delete ui_; }

void OptionItem::SetIcon(const QString& path) {
  const QPixmap image(path);
  ui_->option_icon_->setPixmap(
      image.scaled(ui_->option_icon_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void OptionItem::SetName(const QString& name) {
  name_ = name;
  ShowName();
}

// Whole, on a second line when one is too short and the row grown to hold
// both; a name that still does not fit (a word wider than the room, or more
// than two lines) elides on one line and shows whole as the tool tip.
void OptionItem::ShowName() {
  QLabel* label = ui_->option_name_;
  const int width = label->contentsRect().width();
  const auto [lines, fits] = utils::WrappedLines(name_, label->font(), width);
  if (width > 0 && fits && lines <= kMaxLines) {
    label->setWordWrap(lines > 1);
    label->setText(name_);
    setToolTip(QString());
    const int height = lines > 1 ? label->heightForWidth(width) + 2 * kWrappedPadding : kRowHeight;
    setFixedHeight(std::max(kRowHeight, height));
    return;
  }
  label->setWordWrap(false);
  const QString shown = label->fontMetrics().elidedText(name_, Qt::ElideRight, width);
  label->setText(shown);
  setToolTip(shown == name_ ? QString() : name_);
  setFixedHeight(kRowHeight);
}

bool OptionItem::eventFilter(QObject* watched, QEvent* event) {
  // The font comes with the style sheet once polished.
  if (watched == ui_->option_name_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
    ShowName();
  }
  return QPushButton::eventFilter(watched, event);
}

void OptionItem::SetChecked(bool checked) { setChecked(checked); }

void OptionItem::OnToggleBtn(bool checked) { ShowCheckImage(checked ? kSelected : kUnselected); }

void OptionItem::ShowCheckImage(const QString& path) {
  const QPixmap image(path);
  ui_->option_checked_->setPixmap(
      image.scaled(ui_->option_checked_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void OptionItem::enterEvent(QEvent* event) {
  hovered_ = true;
  update();
  QPushButton::enterEvent(event);
}

void OptionItem::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

void OptionItem::paintEvent(QPaintEvent* event) {
  if (hovered_) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    painter.setBrush(QColor(0, 0, 0, 25));
    painter.drawRoundedRect(QRect(0, 0, width(), height()), 5, 5);
  }
  QPushButton::paintEvent(event);
}
