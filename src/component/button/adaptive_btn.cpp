#include "component/button/adaptive_btn.h"

#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <algorithm>

#include "component/button/style_template.h"
#include "kvlog/log_fmt.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/text_utils.h"
#include "utils/translate.h"

namespace {
constexpr int kPressWatchMs = 300;
}  // namespace

AdaptiveBtn::AdaptiveBtn(QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  left_spacer_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addSpacerItem(left_spacer_);
  const bool chinese = utils::IsCN();
  if (chinese) {
    image_label_ = new QLabel(this);
    image_label_->setObjectName(QStringLiteral("image_label"));
    image_label_->hide();
    layout->addWidget(image_label_);
    gap_spacer_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout->addSpacerItem(gap_spacer_);
  }
  text_label_ = new QLabel(this);
  text_label_->setObjectName(QStringLiteral("text_label"));
  text_label_->setAlignment(Qt::AlignCenter);
  text_label_->setWordWrap(!chinese);
  layout->addWidget(text_label_);
  right_spacer_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addSpacerItem(right_spacer_);
  InitEventLossEvent();
  QTimer::singleShot(0, this, &AdaptiveBtn::UpdateUI);
}

void AdaptiveBtn::InitEventLossEvent() {
  press_watch_timer_.setSingleShot(false);
  connect(&press_watch_timer_, &QTimer::timeout, this, &AdaptiveBtn::CheckRelease);
}

void AdaptiveBtn::SetText(const QString& text) {
  if (utils::IsCN()) {
    text_ = text + QLatin1Char(' ');
    text_label_->setText(text_);
    return;
  }
  text_ = text;
  using component::Scaled;
  QFont font = text_label_->font();
  font.setPixelSize(Scaled(text_pixel_size_));
  const int width = (max_width_ > min_width_ ? max_width_ : min_width_ + 1) - 2 * padding_;
  const int lines = std::min(GetLines(text_, font, width), 3);
  box_height_ = line_box_heights_[static_cast<size_t>(std::max(lines, 1) - 1)];
  text_label_->setText(text_);
}

void AdaptiveBtn::SetTextAttribute(const QColor& color, int pixel_size) {
  text_color_ = color;
  if (pixel_size > 0) text_pixel_size_ = pixel_size;
}

void AdaptiveBtn::SetThemeColor(const ColorSeries& colors) { theme_colors_ = colors; }

void AdaptiveBtn::SetPadding(int padding) { padding_ = padding; }

void AdaptiveBtn::SetRadius(int radius) { radius_ = radius; }

void AdaptiveBtn::SetMinWidth(int width) { min_width_ = width; }

void AdaptiveBtn::SetMaxWidth(int width) { max_width_ = width; }

void AdaptiveBtn::SetSpacing(int spacing) {
  if (gap_spacer_ == nullptr) return;
  gap_spacer_->changeSize(spacing, 0, QSizePolicy::Fixed, QSizePolicy::Preferred);
  layout()->invalidate();
}

void AdaptiveBtn::SetMutiLineBoxHeight(std::array<int, 3> heights) {
  line_box_heights_ = heights;
  box_height_ = std::min(std::max(box_height_, line_box_heights_[0]), line_box_heights_[2]);
}

void AdaptiveBtn::SetImage(const QString& path, QSize size) {
  if (image_label_ == nullptr) return;
  if (path.isEmpty()) {
    image_label_->hide();
    return;
  }
  const QPixmap image(path);
  image_label_->setFixedSize(size);
  image_label_->setPixmap(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  image_label_->show();
}

void AdaptiveBtn::UpdateUI() {
  const QFontMetrics metrics(text_label_->font());
  const int text_width = metrics.boundingRect(text_label_->text()).width();
  int needed = text_width + 2 * metrics.averageCharWidth() + 2 * padding_;
  if (gap_spacer_ != nullptr) needed += gap_spacer_->minimumSize().width();
  if (image_label_ != nullptr) needed += image_label_->minimumWidth();
  int width = std::max(needed, min_width_);
  if (max_width_ > min_width_ && max_width_ < width) width = max_width_;
  setFixedWidth(width);
  setFixedHeight(box_height_);

  if (style_template_.isEmpty()) {
    QFile file(QStringLiteral(":/qss/adaptive_button.qss"));
    if (!file.open(QIODevice::ReadOnly)) {
      KVLOGE(utils::kLogTag, "open file :/qss/adaptive_button.qss error");
      return;
    }
    const QByteArray bytes = file.readAll();
    // The text ends at the first zero byte.
    style_template_ =
        QString::fromLatin1(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));
    if (style_template_.isEmpty()) {
      KVLOGE(utils::kLogTag, "qss is null");
      return;
    }
  }
  const int half = box_height_ / 2;
  const int radius = std::min(radius_ == -1 ? half : ScaleRadius(radius_), half);
  setStyleSheet(style_template_.arg(QString::number(radius), QString::number(component::Scaled(text_pixel_size_)),
                                    Conver::GetRGBAString(theme_colors_.normal),
                                    Conver::GetRGBAString(theme_colors_.hover),
                                    Conver::GetRGBAString(theme_colors_.pressed),
                                    Conver::GetRGBAString(theme_colors_.disabled),
                                    Conver::GetRGBAString(text_color_)));
}

void AdaptiveBtn::mousePressEvent(QMouseEvent* event) {
  press_watch_timer_.start(kPressWatchMs);
  QPushButton::mousePressEvent(event);
}

void AdaptiveBtn::CheckRelease() {
  if (testAttribute(Qt::WA_UnderMouse)) return;
  // The release may have been lost: draw the button released.
  setDown(false);
  press_watch_timer_.stop();
}
