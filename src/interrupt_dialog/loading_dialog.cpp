#include "interrupt_dialog/loading_dialog.h"

#include <QLabel>

#include "component/adjust_height_label.h"
#include "component/button/style_template.h"
#include "ui_interrupt_widget_dialog.h"
#include "utils/app_utils.h"

namespace {
constexpr int kLoadingSpinnerSize = 34;
}  // namespace

LoadingDialog::LoadingDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  SetDescription(QString(), Qt::AlignHCenter);
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, &LoadingDialog::Hide);
  connect(this, &InterruptWidgetDialog::closeClicked, this, &LoadingDialog::Hide);
}

LoadingDialog::~LoadingDialog() = default;

void LoadingDialog::Show() {
  movie_.setFileName(QStringLiteral(":image/loading.gif"));
  static const double factor = GetOriginFactorRatio();
  const int movie_side = static_cast<int>(kLoadingSpinnerSize * factor);
  movie_.setScaledSize(QSize(movie_side, movie_side));
  const int label_side = component::Scaled(kLoadingSpinnerSize);
  ui_->icon->setFixedSize(label_side, label_side);
  ui_->icon->setMovie(&movie_);
  ui_->icon->setAlignment(Qt::AlignCenter);
  ui_->title->setAlignment(Qt::AlignCenter);
  movie_.start();
  adjustSize();
  resize(sizeHint());
  show();
}

void LoadingDialog::Hide() {
  movie_.stop();
  hide();
}
