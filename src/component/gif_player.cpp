#include "component/gif_player.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

GifPlayer::GifPlayer(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  connect(timer_, &QTimer::timeout, this, &GifPlayer::OnChangeFrame);
}

void GifPlayer::SetImageCluster(const QString& pattern, int frame_count, int interval,
                                const QString& hover_pattern) {
  pattern_ = pattern;
  frame_count_ = frame_count;
  interval_ = interval;
  hover_pattern_ = hover_pattern;
  if (!pattern_.isEmpty()) {
    timer_->start(interval_);
  } else {
    current_frame_ = QPixmap();
    timer_->stop();
  }
}

void GifPlayer::OnChangeFrame() {
  // No frames to pick from: nothing to step.
  if (frame_count_ <= 0) return;
  const QString& pattern = hovered_ && !hover_pattern_.isEmpty() ? hover_pattern_ : pattern_;
  // A pattern without a placeholder names one file.
  static const QRegularExpression kPlaceholder(QStringLiteral("%L?[0-9]"));
  const QString path =
      pattern.contains(kPlaceholder) ? pattern.arg(frame_index_ % frame_count_) : pattern;
  ++frame_index_;
  if (frame_index_ == frame_count_) frame_index_ = 0;
  // An unreadable file gives a null frame, which paints nothing.
  current_frame_ = QPixmap(path);
  update();
}

void GifPlayer::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRect(0, 0, width(), height()), current_frame_);
}

void GifPlayer::showEvent(QShowEvent* event) {
  if (!pattern_.isEmpty()) timer_->start(interval_);
  QWidget::showEvent(event);
}

void GifPlayer::hideEvent(QHideEvent* event) {
  timer_->stop();
  QWidget::hideEvent(event);
}

void GifPlayer::enterEvent(QEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void GifPlayer::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}
