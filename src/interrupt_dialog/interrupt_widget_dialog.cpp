#include "interrupt_dialog/interrupt_widget_dialog.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>

#include "component/button/style_template.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "ui_interrupt_widget_dialog.h"

namespace {

constexpr int kInterruptIconSize = 52;
constexpr int kMaxDescriptionHeight = 382;
constexpr int kTitleGap = 7;
constexpr int kCheckboxGap = 8;
constexpr int kButtonGap = 16;
constexpr int kRefitDelayMs = 10;
constexpr int kSpacerWidth = 20;


QFont InterruptButtonFont() {
  QFont font;
  font.setPixelSize(14);
  return font;
}

// Both buttons take the same size rule, padding, colours and font.
template <typename Button>
void FillInterruptButton(Button* button, const QString& text, const QColor& textColor, const ColorSeries& series) {
  button->SetSize(QSize(180, 36), QSize(400, 36));
  button->SetColor(series);
  button->SetPadding(40);
  button->SetText(text, InterruptButtonFont(), textColor);
  button->show();
}

}  // namespace

InterruptWidgetDialog::InterruptWidgetDialog(QWidget* parent)
    : MovableWidget(parent), ui_(new Ui_InterruptWidgetDialog) {
  ui_->setupUi(this);
  InitUI();
  InitConnection();
  SetAutoAdjustSize(true);
}

InterruptWidgetDialog::~InterruptWidgetDialog() { delete ui_; }

void InterruptWidgetDialog::InitUI() {
  border_ = new InterruptWidgetBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  border_->SetMainButton(ui_->main_btn);
  // No window type: without a parent the dialog is a window of its own,
  // with one it acts as a child widget.
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);
  ui_->description->setTextInteractionFlags(Qt::NoTextInteraction);
  SetCheckboxVisiable(false);
}

void InterruptWidgetDialog::InitConnection() {
  connect(border_, &InterruptWidgetBorder::closeClicked, this, &InterruptWidgetDialog::closeClicked);
  connect(ui_->main_btn, &QPushButton::clicked, this, &InterruptWidgetDialog::mainBtnClicked);
  connect(ui_->minor_btn, &QPushButton::clicked, this, &InterruptWidgetDialog::minorBtnClicked);
}

// By the form's spacer, not by index: subclasses insert widgets into the layout.
void InterruptWidgetDialog::SetGap(QSpacerItem* spacer, int height) {
  spacer->changeSize(kSpacerWidth, height, QSizePolicy::Fixed, QSizePolicy::Minimum);
  ui_->content_layout->invalidate();
}

void InterruptWidgetDialog::SetIconUrl(const QUrl& url) {
  const QImage image(url.path(QUrl::FullyDecoded));
  ui_->icon->setPixmap(QPixmap::fromImage(image));
  ui_->icon->setScaledContents(true);
  const int size = component::Scaled(kInterruptIconSize);
  ui_->icon->setMinimumSize(size, size);
  ui_->icon->setMaximumSize(size, size);
  UpdateSize();
}

void InterruptWidgetDialog::SetTitle(const QString& text) {
  ui_->title->SetText(text, static_cast<Qt::AlignmentFlag>(static_cast<int>(Qt::AlignHCenter | Qt::AlignVCenter)));
  ui_->title->setMaximumHeight(ui_->title->GetTextEditHeight());
  ui_->title->setVisible(!text.isEmpty());
  UpdateSize();
}

void InterruptWidgetDialog::SetDescription(const QString& text, Qt::AlignmentFlag align) {
  if (text.isEmpty()) {
    ui_->description->hide();
    SetGap(ui_->title_desc_spacer, 0);
    return;
  }
  ui_->description->SetText(text, align);
  const int height = std::min(ui_->description->GetTextEditHeight(), component::Scaled(kMaxDescriptionHeight));
  ui_->description->setMinimumHeight(height);
  ui_->description->setMaximumHeight(height);
  SetGap(ui_->title_desc_spacer, kTitleGap);
  ui_->description->show();
  UpdateSize();
}

void InterruptWidgetDialog::SetDescriptionHtml(const QString& html, Qt::AlignmentFlag align) {
  if (html.isEmpty()) {
    ui_->description->hide();
    SetGap(ui_->title_desc_spacer, 0);
    return;
  }
  ui_->description->SetHtml(html);
  ui_->description->setAlignment(align);
  const int height = std::min(ui_->description->GetTextEditHeight(), component::Scaled(kMaxDescriptionHeight));
  ui_->description->setMinimumHeight(height);
  ui_->description->setMaximumHeight(height);
  SetGap(ui_->title_desc_spacer, kTitleGap);
  ui_->description->show();
  UpdateSize();
}

void InterruptWidgetDialog::SetMainButtonText(const QString& text, const QColor& textColor,
                                              const ColorSeries& series) {
  if (text.isEmpty()) {
    ui_->main_btn->hide();
    SetGap(ui_->main_btn_spacer, 0);
    return;
  }
  FillInterruptButton(ui_->main_btn, text, textColor, series);
  SetGap(ui_->main_btn_spacer, component::Scaled(kButtonGap));
  UpdateSize();
}

void InterruptWidgetDialog::SetMinorButtonText(const QString& text, const QColor& textColor,
                                               const ColorSeries& series) {
  if (text.isEmpty()) {
    ui_->minor_btn->hide();
    SetGap(ui_->minor_btn_spacer, 0);
    return;
  }
  FillInterruptButton(ui_->minor_btn, text, textColor, series);
  SetGap(ui_->minor_btn_spacer, component::Scaled(kButtonGap));
  UpdateSize();
}

void InterruptWidgetDialog::SetCheckboxVisiable(bool visible) {
  ui_->checkBox->setVisible(visible);
  SetGap(ui_->checkbox_spacer, visible ? component::Scaled(kCheckboxGap) : 0);
}

bool InterruptWidgetDialog::IsChecked() const { return ui_->checkBox->isChecked(); }

void InterruptWidgetDialog::UpdateSize() {
  // Both timers have the dialog as context: none fires after it is gone.
  QTimer::singleShot(kRefitDelayMs, this,
                     [this] { QTimer::singleShot(kRefitDelayMs, this, [this] { adjustSize(); }); });
}

bool InterruptWidgetDialog::eventFilter(QObject* watched, QEvent* event) {
  return QObject::eventFilter(watched, event);
}

void InterruptWidgetDialog::showEvent(QShowEvent* event) {
  Q_UNUSED(event);
  SetAnchorPos(kCenter, kDefaultPos);
  const int size = component::Scaled(kInterruptIconSize);
  ui_->icon->setMinimumSize(size, size);
  ui_->icon->setMaximumSize(size, size);
}

void DrawGradienBorder(QWidget* widget, QColor color, unsigned int radius) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, 0, widget->height());
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, color);
  QPen pen(QBrush(gradient), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(1, 1, widget->width() - 2, widget->height() - 2), radius, radius, Qt::AbsoluteSize);
}
