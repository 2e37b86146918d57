#include "component/button/image_push_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include "utils/app_utils.h"

ImagePushButton::ImagePushButton(QWidget* parent) : CustomPushButton(parent) {
  auto* layout = new QHBoxLayout(this);
  image_label_ = new QLabel(this);
  text_label_ = new QLabel(this);
  layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  layout->addWidget(image_label_);
  layout->addWidget(text_label_);
  layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setFocusPolicy(Qt::NoFocus);
  movie_.setCacheMode(QMovie::CacheAll);
}

ImagePushButton::~ImagePushButton() = default;

void ImagePushButton::SetText(const QString& text, const QFont& font, const QColor& color) {
  QFont label_font = font;
  const int pixel_size = static_cast<int>(font.pixelSize() * GetOriginFactorRatio());
  // A point-sized font has no pixel size to carry over.
  if (pixel_size > 0) label_font.setPixelSize(pixel_size);
  text_label_->setFont(label_font);
  text_label_->setText(text);
  QPalette palette = text_label_->palette();
  palette.setBrush(QPalette::All, text_label_->foregroundRole(), QBrush(color, Qt::SolidPattern));
  text_label_->setPalette(palette);
}

void ImagePushButton::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  movie_.setPaused(false);
}

void ImagePushButton::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  movie_.setPaused(true);
}
