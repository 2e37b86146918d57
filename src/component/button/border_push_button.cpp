#include "component/button/border_push_button.h"

#include "component/button/style_template.h"
#include "utils/app_utils.h"

const QString kQssFileName = QStringLiteral(":/qss/border_push_button.qss");

const ColorSeries BorderPushButton::kDefaultColorSeries = kBlueSeries;
const QString BorderPushButton::kDefaultText;
const QColor BorderPushButton::kDefaultTextColor = QColor(Qt::black);

BorderPushButton::BorderPushButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_LayoutUsesWidgetRect);
  setFocusPolicy(Qt::NoFocus);
}

BorderPushButton::~BorderPushButton() = default;

void BorderPushButton::SetColor(const ColorSeries& colors) {
  colors_ = colors;
  UpdateStyle();
}

void BorderPushButton::SetSize(const QSize& min, const QSize& max) {
  min_size_ = min;
  max_size_ = max;
  UpdateStyle();
}

void BorderPushButton::SetPadding(int padding) {
  padding_ = padding;
  UpdateStyle();
}

void BorderPushButton::SetText(const QString& text, const QFont& font, const QColor& color) {
  text_ = text;
  font_ = font;
  text_color_ = color;
  setText(text_);
  UpdateStyle();
}

void BorderPushButton::UpdateStyle() {
  const QString style = component::ReadStyleTemplate(kQssFileName);
  if (style.isEmpty()) return;
  using component::Scaled;
  // Two passes: the first fills %1-%8 and leaves %9-%12 for the second.
  const QString first = style.arg(
      QString::number(Scaled(min_size_.width())), QString::number(Scaled(min_size_.height())),
      QString::number(Scaled(max_size_.width())), QString::number(Scaled(max_size_.height())),
      QString::number(component::CornerRadius(round_, max_size_.height())), Conver::GetRGBAString(colors_.normal),
      QString::number(component::StyleFontSize(font_)), QString::number(Scaled(padding_)));
  setStyleSheet(first.arg(Conver::GetRGBAString(colors_.hover), Conver::GetRGBAString(colors_.pressed),
                          Conver::GetRGBAString(colors_.disabled), Conver::GetRGBAString(text_color_)));
}

void BorderPushButton::enterEvent(QEvent* event) { QWidget::enterEvent(event); }

void BorderPushButton::showEvent(QShowEvent* event) {
  Q_UNUSED(event);
  // Not drawn hovered when shown while the mouse is elsewhere.
  setAttribute(Qt::WA_UnderMouse, false);
}
