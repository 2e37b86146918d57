#include "interrupt_dialog/extended_function_dialog.h"

#include <QUrl>

#include "config/setting.h"
#include "controller/controller.h"
#include "interrupt_dialog/interrupt_widget_border.h"
#include "ui_extended_function_dialog.h"

namespace {

const QUrl kIcon(QStringLiteral(":/image/about_icon@2x.png"));

void FillButtons(InterruptWidgetDialog& dialog) {
  ColorSeries main_series = kBlueSeries;
  main_series.shadow = kTransparentSeries.shadow;
  dialog.SetMainButtonText(ExtendedFunctionDialog::tr("Confirm"), Qt::white, main_series);
  dialog.SetMinorButtonText(ExtendedFunctionDialog::tr("Cancel"), kBlueSeries.normal, kBlueSeries);
  dialog.adjustSize();
  dialog.resize(dialog.sizeHint());
}

}  // namespace

ExtendedFunctionDialog::ExtendedFunctionDialog(QWidget* parent)
    : MovableWidget(parent), ui_(new Ui_ExtendedFunctionDialog), open_confirm_(nullptr), close_confirm_(nullptr) {
  ui_->setupUi(this);
  setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowModality(Qt::ApplicationModal);
  SetAnchorPos(kCenter, kDefaultPos);

  border_ = new InterruptWidgetBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);

  ui_->ppt_btn->SetAutoSwitch(false);
  ui_->ppt_btn->SetChecked(Setting::GetInstance()->GetValueInternal<bool>(Setting::kPPTFunction));

  close_confirm_.SetTitle(QString());
  close_confirm_.SetDescription(QStringLiteral("%1 \"%2\"\n\n")
                                    .arg(tr("Are you sure you want to disable"),
                                         tr("PPT screen cast page flip annotation")),
                                Qt::AlignHCenter);
  close_confirm_.SetIconUrl(kIcon);
  FillButtons(close_confirm_);

  open_confirm_.SetTitle(tr("screen capture request"));
  open_confirm_.SetDescriptionHtml(
      QStringLiteral("<span style='color: rgba(0, 0, 0, 0.9);'>%1</span><br><br><span style='font-size: "
                     "12px;color: rgba(0, 0, 0, 0.9);'>%2</span>")
          .arg(tr("The “Annotate” app on the receiving end requests a screenshot of each page of your current cast "
                  "file, which can be used for annotation and editing on the receiving end."),
               tr("Note: The screenshots will be saved on the receiving end (which may be a public device) and there "
                  "is a risk of information leakage. Please be careful to allow this operation on public devices.")),
      Qt::AlignHCenter);
  open_confirm_.SetIconUrl(kIcon);
  FillButtons(open_confirm_);

  connect(border_, &InterruptWidgetBorder::closeClicked, this, &QWidget::hide);
  connect(ui_->ppt_btn, &SwitchBtton::Clicked, this, &ExtendedFunctionDialog::OnFunctionToggleClick);
  connect(&close_confirm_, &InterruptWidgetDialog::mainBtnClicked, this, &ExtendedFunctionDialog::ClosePPT);
  connect(&open_confirm_, &InterruptWidgetDialog::mainBtnClicked, this, &ExtendedFunctionDialog::OpenPPT);
  for (InterruptWidgetDialog* confirm : {&close_confirm_, &open_confirm_}) {
    connect(confirm, &InterruptWidgetDialog::closeClicked, this, &ExtendedFunctionDialog::OnPPTCancel);
    connect(confirm, &InterruptWidgetDialog::minorBtnClicked, this, &ExtendedFunctionDialog::OnPPTCancel);
  }
  connect(&close_confirm_, &InterruptWidgetDialog::mainBtnClicked, &close_confirm_, &QWidget::hide);
  connect(&open_confirm_, &InterruptWidgetDialog::mainBtnClicked, &open_confirm_, &QWidget::hide);
  connect(this, &ExtendedFunctionDialog::PPTFunctionChanged, this, &QWidget::show);
}

ExtendedFunctionDialog::~ExtendedFunctionDialog() { delete ui_; }

void ExtendedFunctionDialog::SetController(QSharedPointer<Controller> controller) {
  controller_ = std::move(controller);
}

void ExtendedFunctionDialog::OnFunctionToggleClick(bool checked) {
  hide();
  if (checked) {
    open_confirm_.show();
  } else {
    close_confirm_.show();
  }
}

void ExtendedFunctionDialog::OpenPPT() {
  ui_->ppt_btn->SetChecked(true);
  Setting::GetInstance()->SetValueInternal<bool>(Setting::kPPTFunction, true);
  emit PPTFunctionChanged();
}

void ExtendedFunctionDialog::ClosePPT() {
  ui_->ppt_btn->SetChecked(false);
  Setting::GetInstance()->SetValueInternal<bool>(Setting::kPPTFunction, false);
  emit PPTFunctionChanged();
}

void ExtendedFunctionDialog::OnPPTCancel() {
  open_confirm_.hide();
  close_confirm_.hide();
  show();
}
