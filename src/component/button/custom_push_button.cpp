#include "component/button/custom_push_button.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

#include "component/button/style_template.h"
#include "component/shadow_animation.h"
#include "utils/app_utils.h"

namespace {
const QString kPushButtonQssFileName = QStringLiteral(":/qss/custom_push_button.qss");
constexpr int kReleaseWatchMs = 300;
}  // namespace

const ColorSeries CustomPushButton::kDefaultColorSeries = kBlueSeries;
const QString CustomPushButton::kDefaultText;
const QUrl CustomPushButton::kDefalutBgImage;
const QColor CustomPushButton::kDefaultTextColor = QColor(Qt::white);

CustomPushButton::CustomPushButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_LayoutUsesWidgetRect);
  setFocusPolicy(Qt::NoFocus);
  InitShadow();
  anti_shake_timer_.setSingleShot(true);
  connect(&anti_shake_timer_, &QTimer::timeout, this, [this] { anti_shake_active_ = false; });
  release_timer_.setInterval(kReleaseWatchMs);
  connect(&release_timer_, &QTimer::timeout, this, &CustomPushButton::CheckRelease);
  installEventFilter(this);
}

CustomPushButton::~CustomPushButton() = default;

void CustomPushButton::InitShadow() {
  shadow_effect_ = new QGraphicsDropShadowEffect(this);
  shadow_animation_ = new ShadowAnimation(shadow_effect_, this);
  shadow_effect_->setOffset(0, component::Scaled(shadow_y_offset_));
  shadow_effect_->setBlurRadius(60);
  setGraphicsEffect(shadow_effect_);
  shadow_effect_->setColor(colors_.shadow);
}

void CustomPushButton::SetColor(const ColorSeries& colors) {
  colors_ = colors;
  shadow_effect_->setColor(colors_.shadow);
  UpdateStyle();
}

void CustomPushButton::SetSize(const QSize& min, const QSize& max) {
  min_size_ = min;
  max_size_ = max;
  UpdateStyle();
}

void CustomPushButton::SetPadding(int padding) {
  padding_ = padding;
  UpdateStyle();
}

void CustomPushButton::SetText(const QString& text, const QFont& font, const QColor& color) {
  text_ = text;
  font_ = font;
  text_color_ = color;
  setText(text_);
  UpdateStyle();
}

void CustomPushButton::SetBgImage(const QUrl& image) {
  bg_image_ = image;
  UpdateStyle();
}

void CustomPushButton::SetAntiShake(bool enable, unsigned int ms) {
  anti_shake_enabled_ = enable;
  anti_shake_interval_ = ms;
}

void CustomPushButton::UpdateStyle() {
  const QString style = component::ReadStyleTemplate(kPushButtonQssFileName);
  if (style.isEmpty()) return;
  using component::Scaled;
  // Two passes: the first fills %1-%9 and leaves %10-%13 for the second.
  const QString first =
      style.arg(QString::number(Scaled(min_size_.width())), QString::number(Scaled(min_size_.height())),
                QString::number(Scaled(max_size_.width())), QString::number(Scaled(max_size_.height())),
                QString::number(component::CornerRadius(round_, max_size_.height())),
                Conver::GetRGBAString(colors_.normal), bg_image_.path(QUrl::FullyDecoded),
                QString::number(component::StyleFontSize(font_)), QString::number(Scaled(padding_)));
  setStyleSheet(first.arg(Conver::GetRGBAString(colors_.hover), Conver::GetRGBAString(colors_.pressed),
                          Conver::GetRGBAString(colors_.disabled), Conver::GetRGBAString(text_color_)));
  shadow_animation_->UpdateEffectStyle();
}

bool CustomPushButton::eventFilter(QObject* watched, QEvent* event) {
  if (anti_shake_enabled_ && watched == this &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    if (anti_shake_active_) return true;
    anti_shake_active_ = true;
    anti_shake_timer_.start(static_cast<int>(anti_shake_interval_));
  }
  return QPushButton::eventFilter(watched, event);
}

void CustomPushButton::mousePressEvent(QMouseEvent* event) {
  release_timer_.start();
  QAbstractButton::mousePressEvent(event);
}

void CustomPushButton::CheckRelease() {
  if (testAttribute(Qt::WA_UnderMouse)) return;
  // The release may have been lost: draw the button released.
  setDown(false);
  release_timer_.stop();
}

void CustomPushButton::enterEvent(QEvent* event) { QWidget::enterEvent(event); }

void CustomPushButton::leaveEvent(QEvent* event) { QWidget::leaveEvent(event); }

void CustomPushButton::showEvent(QShowEvent* event) {
  Q_UNUSED(event);
  // Not drawn hovered when shown while the mouse is elsewhere.
  setAttribute(Qt::WA_UnderMouse, false);
}
