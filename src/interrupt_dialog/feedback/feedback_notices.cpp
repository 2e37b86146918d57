#include "interrupt_dialog/feedback/feedback_notices.h"

#include <QLabel>
#include <QUrl>

#include "component/button/color_series.h"
#include "ui_interrupt_widget_dialog.h"
#include "utils/app_utils.h"

namespace {

constexpr int kNoticesSpinnerSize = 34;

ColorSeries ConfirmSeries() {
  ColorSeries series = kBlueSeries;
  series.shadow = kTransparentSeries.shadow;
  return series;
}

}  // namespace

QuestionFeedbackLoadingDialog::QuestionFeedbackLoadingDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void QuestionFeedbackLoadingDialog::InitUI() {
  SetTitle(tr("Uploading"));
  SetDescription(QString(), Qt::AlignHCenter);
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
}

void QuestionFeedbackLoadingDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QuestionFeedbackLoadingDialog::Hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QuestionFeedbackLoadingDialog::Hide);
}

void QuestionFeedbackLoadingDialog::Show() {
  movie_.setFileName(QStringLiteral(":image/loading.gif"));
  const int movie_side = static_cast<int>(kNoticesSpinnerSize * GetOriginFactorRatio());
  movie_.setScaledSize(QSize(movie_side, movie_side));
  const int label_side = static_cast<int>(kNoticesSpinnerSize * ScaleCache() + 0.5);
  ui_->icon->setFixedSize(label_side, label_side);
  ui_->icon->setMovie(&movie_);
  ui_->icon->setAlignment(Qt::AlignCenter);
  ui_->title->setAlignment(Qt::AlignCenter);
  movie_.start();
  adjustSize();
  resize(sizeHint());
  show();
}

void QuestionFeedbackLoadingDialog::Hide() {
  movie_.stop();
  hide();
}

QuestionFeedbackSuccessDialog::QuestionFeedbackSuccessDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void QuestionFeedbackSuccessDialog::InitUI() {
  SetTitle(tr("Feedback received, thanks for support"));
  SetDescription(QString(), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_success@2x.png")));
  SetMainButtonText(tr("Confirm"), Qt::white, ConfirmSeries());
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());
}

void QuestionFeedbackSuccessDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}

QuestionFeedbackFailDialog::QuestionFeedbackFailDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
}

void QuestionFeedbackFailDialog::InitUI() {
  SetTitle(tr("Please feedback after networking"));
  SetDescription(QString(), Qt::AlignHCenter);
  SetIconUrl(QUrl(QStringLiteral(":/image/macos_download_fail@2x.png")));
  SetMainButtonText(tr("Confirm"), Qt::white, ConfirmSeries());
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  adjustSize();
  resize(sizeHint());
}

void QuestionFeedbackFailDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}
