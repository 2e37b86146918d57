#include "interrupt_dialog/interrupt_widget_border.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QKeyEvent>

#include "component/fade_animation.h"
#include "ui_interrupt_widget_border.h"

namespace {

// The first shown frame of the window, not one of a window inside it.
InterruptWidgetBorder* ShownBorder(QWidget* window) {
  for (InterruptWidgetBorder* border : window->findChildren<InterruptWidgetBorder*>()) {
    if (border->isVisible() && border->window() == window) return border;
  }
  return nullptr;
}

// For the whole application: Escape and Return that no widget of a framed
// window took reach the window itself, and press its frame's buttons.
class BorderKeys : public QObject {
 public:
  using QObject::QObject;

  static void Install() {
    static QPointer<BorderKeys> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (installed && installed->parent() == app)) return;
    installed = new BorderKeys(app);
    app->installEventFilter(installed);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const bool escape = key->key() == Qt::Key_Escape;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!escape && !enter) return false;
    InterruptWidgetBorder* border = ShownBorder(window);
    if (!border) return false;
    return escape ? border->PressClose() : border->PressMainButton();
  }
};

}  // namespace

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
  BorderKeys::Install();
}

InterruptWidgetBorder::~InterruptWidgetBorder() { delete ui_; }

void InterruptWidgetBorder::AddContent(QWidget* widget) { ui_->content_layout->addWidget(widget); }

void InterruptWidgetBorder::SetMainButton(QAbstractButton* button) { main_button_ = button; }

bool InterruptWidgetBorder::PressClose() {
  QPushButton* close = ui_->mac_close->isHidden() ? ui_->win_close : ui_->mac_close;
  close->click();
  return true;
}

bool InterruptWidgetBorder::PressMainButton() {
  if (!main_button_ || !main_button_->isVisible() || !main_button_->isEnabled()) return false;
  main_button_->click();
  return true;
}

void InterruptWidgetBorder::showEvent(QShowEvent* event) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  fade_animation_->Start();
  QWidget::showEvent(event);
}

void InterruptWidgetBorder::hideEvent(QHideEvent* event) {
  QGuiApplication::restoreOverrideCursor();
  QWidget::hideEvent(event);
}
