#include "interrupt_dialog/uninterrupt_dialog.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QGraphicsDropShadowEffect>
#include <QPixmap>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "component/adjust_height_label.h"
#include "component/fade_animation.h"
#include "ui_uninterrupt_dialog.h"
#include "utils/text_utils.h"

namespace {

constexpr int kButtonTextWidth = 310;

QFont UninterruptButtonFont() {
  QFont font;
  font.setPixelSize(14);
  return font;
}

}  // namespace

UninterruptDialog::UninterruptDialog(QWidget* parent) : QWidget(parent), ui_(new Ui_UninterruptDialog) {
  ui_->setupUi(this);
  fade_out_ = new FadeAnimation(this, false, this);
  // Built last, so its transparent effect is the banner's until the first show.
  fade_in_ = new FadeAnimation(this, true, this);
  connect(fade_in_, &FadeAnimation::finished, this, [this] {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 0x1A));
    shadow->setBlurRadius(48);
    setGraphicsEffect(shadow);
  });
  connect(fade_out_, &FadeAnimation::finished, this, &QWidget::hide);
  setAttribute(Qt::WA_StyledBackground);
  move(static_cast<int>(side_margin_), 0);
  setWindowFlag(Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  ui_->icon->setScaledContents(true);
  ui_->description->hide();
  hide();
  connect(ui_->main_btn, &QPushButton::clicked, this, &UninterruptDialog::mainBtnClicked);
  connect(ui_->minor_btn, &QPushButton::clicked, this, &UninterruptDialog::minorBtnClicked);
}

UninterruptDialog::~UninterruptDialog() { delete ui_; }

void UninterruptDialog::SetTitle(const QString& text) {
  if (text.isEmpty()) {
    ui_->title->hide();
    return;
  }
  ui_->title->SetText(text, Qt::AlignLeft);
  ui_->title->show();
  UpdateSize();
}

void UninterruptDialog::SetDescription(const QString& text) {
  if (text.isEmpty()) {
    ui_->description->hide();
    return;
  }
  ui_->description->SetText(text, Qt::AlignLeft);
  ui_->description->show();
  UpdateSize();
}

void UninterruptDialog::SetIcon(const QString& path) {
  ui_->icon->setPixmap(QPixmap(path));
  UpdateSize();
}

namespace {

template <typename Button>
bool FillUninterruptButton(Button* button, const QString& text, const QColor& textColor, const ColorSeries& series) {
  if (text.isEmpty()) {
    button->hide();
    return false;
  }
  const QFont font = UninterruptButtonFont();
  button->SetSize(QSize(28, 36), QSize(kButtonTextWidth, 36));
  button->SetColor(series);
  button->SetPadding(16);
  button->SetText(GetElidedText(text, font, kButtonTextWidth, 1), font, textColor);
  button->show();
  return true;
}

}  // namespace

void UninterruptDialog::SetMainButtonText(const QString& text, const QColor& textColor, const ColorSeries& series) {
  if (FillUninterruptButton(ui_->main_btn, text, textColor, series)) UpdateSize();
}

void UninterruptDialog::SetMinorButtonText(const QString& text, const QColor& textColor,
                                           const ColorSeries& series) {
  if (FillUninterruptButton(ui_->minor_btn, text, textColor, series)) UpdateSize();
}

void UninterruptDialog::UpdateSize() {
  // The style sheet's fonts first: the texts' heights depend on them.
  ensurePolished();
  if (QWidget* parent = parentWidget()) {
    const int width = std::max(0, parent->width() - 2 * static_cast<int>(side_margin_));
    // The texts wrap within what the frame, its padding and the icon leave, and
    // take the height of all their lines.
    const QMargins outer = layout()->contentsMargins();
    const QMargins inner = ui_->widget->layout()->contentsMargins();
    const int text_width = std::max(1, width - outer.left() - outer.right() - inner.left() - inner.right() -
                                           ui_->icon->maximumWidth());
    for (AdjustHeightLabel* label : {ui_->title, ui_->description}) {
      label->SetLabelWidth(text_width);
      label->setFixedHeight(static_cast<int>(std::ceil(label->document()->size().height())));
    }
    ui_->btn_widget->setMinimumWidth(0);
    ui_->btn_widget->setMaximumWidth(std::max(0, width - outer.left() - outer.right() - inner.left() - inner.right()));
    setMinimumWidth(width);
    setMaximumWidth(width);
  }
  // Hidden, the layouts would answer with the sizes of before.
  for (QWidget* w : {ui_->widget_2, ui_->btn_widget, ui_->widget}) {
    w->layout()->invalidate();
    w->updateGeometry();
  }
  layout()->invalidate();
  layout()->activate();
  adjustSize();
}

bool UninterruptDialog::event(QEvent* event) {
  const bool done = QWidget::event(event);
  if (event->type() == QEvent::LayoutRequest && layout() && height() != layout()->totalSizeHint().height()) {
    adjustSize();
  }
  return done;
}

void UninterruptDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && shown_) {
    // A focused button takes no Return of its own outside a QDialog.
    QPushButton* button = qobject_cast<QPushButton*>(focusWidget());
    if (!button || !isAncestorOf(button)) button = ui_->main_btn;
    if (button->isVisible() && button->isEnabled()) {
      button->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void UninterruptDialog::Show() {
  UpdateSize();
  int x = static_cast<int>(side_margin_);
  if (QWidget* parent = parentWidget()) x = (parent->width() - width()) / 2;
  move(x, 0);
  show();
  fade_out_->Stop();
  fade_in_->Start();
  shown_ = true;
}

void UninterruptDialog::Hide() {
  setGraphicsEffect(nullptr);
  fade_in_->Stop();
  fade_out_->Start();
  shown_ = false;
}
