#include "min_mode/tooltips/user_experience_plan_toolstip.h"

#include <QFontMetrics>
#include <QTextDocument>

#include "component/button/border_push_button.h"
#include "component/button/custom_push_button.h"
#include "component/tooltips/downward_tooltip_border.h"
#include "config/setting.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "min_mode/tooltips/tooltip_buttons.h"
#include "ui_user_experience_plan_toolstip.h"
#include "utils/app_utils.h"

namespace {

// The anchors' target is never opened: the plan's data decides the page.
const QString kPlanTipLinkTemplate =
    QStringLiteral("<a style=\"text-decoration:none; color:#2B8CFF\" href=\"#\">%1</a>");

}  // namespace

UserExperiencePlanToolstip::UserExperiencePlanToolstip(QWidget* parent)
    : PriorityTooltipWidget(parent), ui_(new Ui_UserExperiencePlanToolstip) {
  priority = 5;
  ui_->setupUi(this);
  InitUI();
  InitConnection();
}

UserExperiencePlanToolstip::~UserExperiencePlanToolstip() { delete ui_; }

void UserExperiencePlanToolstip::InitUI() {
  border_ = new DownwardTooltipBorder(this);
  border_->AddContent(ui_->widget);
  ui_->main_layout->addWidget(border_);
  InitButton();
  InitText();
}

void UserExperiencePlanToolstip::InitButton() {
  InitTooltipButton(ui_->agree, tr("Agree"), Qt::white);
  InitTooltipButton(ui_->reject, tr("Reject"), kBlueSeries.normal);
}

void UserExperiencePlanToolstip::InitText() {
  const int pixel_size = static_cast<int>(14 * GetOriginFactorRatio());
  ui_->title->setText(QStringLiteral("ZENTOR ") + tr("User experience plan"));
  QFont title_font = ui_->title->font();
  title_font.setPixelSize(pixel_size);
  ui_->title->setFont(title_font);

  ui_->user_protocol->setText(kPlanTipLinkTemplate.arg(QStringLiteral("《") + tr("User protocol") + QStringLiteral("》")));
  ui_->privace_policy->setText(kPlanTipLinkTemplate.arg(QStringLiteral(" 《") + tr("Privacy policy") + QStringLiteral("》")));
  QFont link_font = ui_->user_protocol->font();
  link_font.setPixelSize(pixel_size);
  ui_->user_protocol->setFont(link_font);
  ui_->privace_policy->setFont(link_font);

  ui_->specific->SetText(tr("User experience plan content ZENTOR"), Qt::AlignCenter);

  // The body: as many lines as the text needs at the box's maximum width,
  // plus room for the margins.
  const QFontMetrics metrics(ui_->specific->font());
  const int text_width = metrics.horizontalAdvance(ui_->specific->document()->toRawText());
  const int max_width = ui_->specific->maximumWidth();
  const int line_height = metrics.ascent() + metrics.descent();
  const int lines = max_width > 0 ? text_width / max_width : 0;
  double height = (lines + 1.9) * line_height;
  if (lines == 0) height += line_height;
  height = qMin(height, 120 * GetOriginFactorRatio());
  ui_->specific->setFixedHeight(static_cast<int>(height));
}

void UserExperiencePlanToolstip::InitConnection() {
  connect(ui_->agree, &QPushButton::clicked, this, [this] { Answer(true); });
  connect(ui_->reject, &QPushButton::clicked, this, [this] { Answer(false); });
  connect(ui_->user_protocol, &QLabel::linkActivated, this, [this](const QString&) {
    if (data_) data_->OpenUserAgreement();
  });
  connect(ui_->privace_policy, &QLabel::linkActivated, this, [this](const QString&) {
    if (data_) data_->OpenPrivacyPolicy();
  });
}

void UserExperiencePlanToolstip::Answer(bool agree) {
  Setting::SetValue<QString>(Setting::kUserExpPlanVersion, UserExperiencePlanData().GetUserExpPlanVersion());
  Setting::SetValue<bool>(Setting::kAgreeUserPlan, agree);
  if (agree) {
    EventReport::Instance()->Start();
  } else {
    EventReport::Instance()->Close();
  }
  priority = -99;
  emit priorityChange();
  hide();
}
