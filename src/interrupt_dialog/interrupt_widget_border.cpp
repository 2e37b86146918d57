#include "interrupt_dialog/interrupt_widget_border.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>

#include "component/fade_animation.h"
#include "ui_interrupt_widget_border.h"

InterruptWidgetBorder::InterruptWidgetBorder(QWidget* parent)
    : QWidget(parent), ui_(new Ui_InterruptWidgetBorder) {
  ui_->setupUi(this);
  // No window type: inside a dialog the frame stays a child widget.
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  ui_->win_close->hide();
  // What a screen reader speaks for the frame's close buttons.
  ui_->mac_close->setAccessibleName(tr("Close"));
  ui_->win_close->setAccessibleName(tr("Close"));
  fade_animation_ = new FadeAnimation(this, true, this);
  fade_animation_->SetYOffset(0);
  connect(ui_->mac_close, &QPushButton::clicked, this, &InterruptWidgetBorder::closeClicked);
  connect(ui_->win_close, &QPushButton::clicked, this, &InterruptWidgetBorder::closeClicked);
  // Replaces the fade's opacity effect: a widget carries one effect.
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(40);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 12));
  setGraphicsEffect(shadow);
}

InterruptWidgetBorder::~InterruptWidgetBorder() { delete ui_; }

void InterruptWidgetBorder::AddContent(QWidget* widget) { ui_->content_layout->addWidget(widget); }

void InterruptWidgetBorder::showEvent(QShowEvent* event) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  fade_animation_->Start();
  QWidget::showEvent(event);
}

void InterruptWidgetBorder::hideEvent(QHideEvent* event) {
  QGuiApplication::restoreOverrideCursor();
  QWidget::hideEvent(event);
}
