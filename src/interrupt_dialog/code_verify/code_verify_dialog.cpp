#include "interrupt_dialog/code_verify/code_verify_dialog.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "component/button/color_series.h"
#include "interrupt_dialog/code_verify/code_verify_input.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "ui_code_verify_dialog.h"
#include "utils/app_utils.h"

namespace {

const QColor kPromptColor(0, 0, 0, 230);
const QColor kErrorColor(240, 16, 107);
// The form's heights: one line for the prompt, and the frame's content.
constexpr int kTipsHeight = 25;
constexpr int kContentHeight = 85;

}  // namespace

CodeVerifyDialog::CodeVerifyDialog(QWidget* parent) : MovableWidget(parent), ui_(new Ui_CodeVerifyDialog) {
  ui_->setupUi(this);
  ui_->tips->installEventFilter(this);
  SetVerifyStatus(kVerifyInput);
  border_ = new InterruptWidgetBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);
  InitTimeoutNotice();
  connect(border_, &InterruptWidgetBorder::closeClicked, this, &CodeVerifyDialog::closeClicked);
  connect(ui_->code_input, &CodeVerifyInput::inputChanged, this, &CodeVerifyDialog::inputChanged);
  // Typing goes to the hidden line edit whenever the window is active.
  ui_->code_input->setFocus();
}

CodeVerifyDialog::~CodeVerifyDialog() { delete ui_; }

void CodeVerifyDialog::InitTimeoutNotice() {
  timeout_notice_ = new InterruptWidgetDialog(nullptr);
  timeout_notice_->hide();
  timeout_notice_->SetTitle(tr("Waiting timeout"));
  timeout_notice_->SetDescription(tr("Connection has been reset, please retry"), Qt::AlignHCenter);
  timeout_notice_->SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  ColorSeries series = kBlueSeries;
  series.shadow = kTransparentSeries.shadow;
  timeout_notice_->SetMainButtonText(tr("Confirm"), Qt::white, series);
  timeout_notice_->SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  timeout_notice_->adjustSize();
  timeout_notice_->resize(timeout_notice_->sizeHint());
  InterruptWidgetDialog* notice = timeout_notice_;
  connect(notice, &InterruptWidgetDialog::mainBtnClicked, notice, &QWidget::hide);
  connect(notice, &InterruptWidgetDialog::closeClicked, notice, &QWidget::hide);
  QTimer::singleShot(0, notice, [notice] { ScaleWindow(notice); });
}

void CodeVerifyDialog::SetVerifyNumCount(int count) { ui_->code_input->SetVerifyNumCount(count); }

void CodeVerifyDialog::SetTips(const QString& text, const QColor& color) {
  ui_->tips->setText(text);
  QPalette palette = ui_->tips->palette();
  palette.setColor(QPalette::All, QPalette::WindowText, color);
  ui_->tips->setPalette(palette);
  FitTips();
}

// The form gives the prompt one line. A font that needs more room at the
// label's width (a fallback for the designed one wraps the prompt) makes the
// label and the frame's content taller, so the prompt shows whole.
void CodeVerifyDialog::FitTips() {
  QLabel* tips = ui_->tips;
  // Hidden, the label's width is not yet the layout's; showing refits it.
  if (!isVisible()) return;
  const int needed = std::max(kTipsHeight, tips->heightForWidth(tips->width()));
  if (needed == tips->minimumHeight()) return;
  tips->setFixedHeight(needed);
  ui_->widget->setFixedHeight(kContentHeight - kTipsHeight + needed);
  adjustSize();
}

bool CodeVerifyDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->tips && event->type() == QEvent::Resize) FitTips();
  return MovableWidget::eventFilter(watched, event);
}

void CodeVerifyDialog::SetVerifyStatus(VerifyStatus status) {
  switch (status) {
    case kVerifyInput:
      SetTips(tr("Please enter a four-bit verification code"), kPromptColor);
      if (timeout_notice_) timeout_notice_->hide();
      break;
    case kVerifySuccess:
      if (timeout_notice_) timeout_notice_->hide();
      Hide();
      break;
    case kVerifyTimeout: {
      if (timeout_notice_ && isVisible()) timeout_notice_->show();
      Hide();
      break;
    }
    case kVerifyError:
      SetTips(tr("Input error"), kErrorColor);
      if (timeout_notice_) timeout_notice_->hide();
      break;
    default:
      break;
  }
}

void CodeVerifyDialog::Hide() {
  SetTips(tr("Please enter a four-bit verification code"), kPromptColor);
  ui_->code_input->blockSignals(true);
  ui_->code_input->Reset();
  ui_->code_input->blockSignals(false);
  hide();
}

void CodeVerifyDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  SetVerifyStatus(kVerifyInput);
  ui_->code_input->setFocus();
}
