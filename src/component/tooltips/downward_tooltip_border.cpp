#include "component/tooltips/downward_tooltip_border.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "component/fade_animation.h"
#include "ui_downward_tooltip_border.h"

DownwardTooltipBorder::DownwardTooltipBorder(QWidget* parent) : QWidget(parent), ui_(new Ui_DownwardTooltipBorder) {
  ui_->setupUi(this);
  // No window type: with a parent the frame stays a child widget.
  setWindowFlags(Qt::NoDropShadowWindowHint);
  fade_animation_ = new FadeAnimation(this, true, this);
  fade_animation_->SetYOffset(0);
  InitShadow();
  ui_->background->installEventFilter(this);
}

DownwardTooltipBorder::~DownwardTooltipBorder() { delete ui_; }

void DownwardTooltipBorder::InitShadow() {
  setObjectName(QStringLiteral("Downward"));
  auto* shadow = new QGraphicsDropShadowEffect(ui_->background);
  shadow->setBlurRadius(6);
  shadow->setOffset(0, 3);
  shadow->setColor(QColor(QStringLiteral("#30444444")));
  ui_->background->setGraphicsEffect(shadow);
}

void DownwardTooltipBorder::AddContent(QWidget* widget) { ui_->content_layout->addWidget(widget); }

bool DownwardTooltipBorder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->background && event->type() == QEvent::Paint) {
    paintLineOverArrow(ui_->background);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void DownwardTooltipBorder::showEvent(QShowEvent* event) {
  fade_animation_->Start();
  QWidget::showEvent(event);
}

void DownwardTooltipBorder::paintLineOverArrow(QWidget* widget) {
  QPainter painter(widget);
  painter.setPen(QPen(QBrush(Qt::white, Qt::SolidPattern), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  const QRect arrow = ui_->arrow->geometry();
  painter.drawLine(arrow.x() + 2, arrow.y(), arrow.x() + arrow.width() - 2, arrow.y());
}
