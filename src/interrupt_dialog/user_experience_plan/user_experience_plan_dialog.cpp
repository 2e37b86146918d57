#include "interrupt_dialog/user_experience_plan/user_experience_plan_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QUrl>
#include <QVBoxLayout>

#include "component/adjust_height_label.h"
#include "config/setting.h"
#include "controller/controller.h"
#include "data_center/data_center.h"
#include "data_center/link_session_data.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "kvlog/log_fmt.h"
#include "request/request_context.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

const QString kPlanDialogLinkTemplate =
    QStringLiteral("<a style=\"text-decoration:none; color:#2B8CFF\" href=\"#\">%1</a>");

bool AgreedInSettings() { return Setting::GetInstance()->GetValueInternal<bool>(Setting::kAgreeUserPlan); }

}  // namespace

UserExperiencePlanDialog::UserExperiencePlanDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  InitUI();
  InitConnection();
  if (AgreedInSettings()) EventReport::Instance()->Start();
}

UserExperiencePlanDialog::~UserExperiencePlanDialog() = default;

void UserExperiencePlanDialog::InitUI() {
  SetTitle(tr("User Agreement and Privacy Policy"));
  SetDescription(tr("User experience plan content Zentor"), Qt::AlignLeft);
  SetIconUrl(QUrl(QStringLiteral(":/image/user_experience_plan_icon@2x.png")));
  SetMainButtonText(tr("Agree"), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Reject and exit"), kBlueSeries.normal, kBlueSeries);

  auto* description = findChild<AdjustHeightLabel*>(QStringLiteral("description"));
  QPalette palette = description->palette();
  palette.setBrush(QPalette::All, QPalette::WindowText, QColor(QStringLiteral("#80000000")));
  description->setPalette(palette);

  user_agreement_ = new QLabel(kPlanDialogLinkTemplate.arg(QStringLiteral("《") + tr("User protocol") + QStringLiteral("》")));
  privacy_policy_ =
      new QLabel(kPlanDialogLinkTemplate.arg(QStringLiteral(" 《") + tr("Privacy Policy") + QStringLiteral("》")));
  QFont font = user_agreement_->font();
  font.setPixelSize(static_cast<int>(GetOriginFactorRatio() * 14));
  for (QLabel* label : {user_agreement_, privacy_policy_}) {
    label->setTextFormat(Qt::RichText);
    label->setFont(font);
  }
  auto* row = new QHBoxLayout;
  row->addWidget(user_agreement_, 0, Qt::AlignRight);
  row->addWidget(privacy_policy_, 0, Qt::AlignLeft);
  // The frame's body; its generated header belongs to the frame.
  auto* content_layout = qobject_cast<QVBoxLayout*>(description->parentWidget()->layout());
  content_layout->insertLayout(4, row);
  resize(sizeHint());
}

void UserExperiencePlanDialog::InitConnection() {
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, [this] {
    Setting::SetValue<QString>(Setting::kUserExpPlanVersion, PlanVersion());
    Setting::GetInstance()->SetValueInternal<bool>(Setting::kAgreeUserPlan, true);
    EventReport::Instance()->Start();
    hide();
    emit hideDialog();
  });
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, &UserExperiencePlanDialog::OnMinorBtnClicked);
  connect(this, &InterruptWidgetDialog::closeClicked, this, [this] {
    hide();
    emit hideDialog();
    ExitUnlessAgreed();
  });
  connect(user_agreement_, &QLabel::linkActivated, this, [this] {
    if (data_) data_->OpenUserAgreement();
  });
  connect(privacy_policy_, &QLabel::linkActivated, this, [this] {
    if (data_) data_->OpenPrivacyPolicy();
  });
}

void UserExperiencePlanDialog::OnMinorBtnClicked() {
  // Logging in recorded consent: a refusal then only closes the question.
  if (DataCenter::GetLinkSessionData()->GetLoginStatus() == kLoggedIn) {
    hide();
    return;
  }
  Setting::SetValue<QString>(Setting::kUserExpPlanVersion, PlanVersion());
  Setting::GetInstance()->SetValueInternal<bool>(Setting::kAgreeUserPlan, false);
  EventReport::Instance()->Close();
  hide();
  emit hideDialog();
  ExitUnlessAgreed();
}

// Without data yet the version is still the plan's own: a click must not crash.
QString UserExperiencePlanDialog::PlanVersion() {
  return data_ ? data_->GetUserExpPlanVersion() : UserExperiencePlanData().GetUserExpPlanVersion();
}

void UserExperiencePlanDialog::ExitUnlessAgreed() {
  if (AgreedInSettings()) return;
  if (controller_) controller_->Cancel();
  QCoreApplication::exit(0);
}

void UserExperiencePlanDialog::closeEvent(QCloseEvent* event) {
  KVLOGI(utils::kLogTag, "close event");
  event->accept();
  if (AgreedInSettings()) return;
  if (controller_) controller_->Cancel();
  QCoreApplication::exit(0);
}

void UserExperiencePlanDialog::showEvent(QShowEvent* event) {
  Q_UNUSED(event);
  SetAnchorPos(kCenter, kDefaultPos);
}

void UserExperiencePlanDialog::SetData(QSharedPointer<UserExperiencePlanData> data) { data_ = std::move(data); }

QSharedPointer<UserExperiencePlanData> UserExperiencePlanDialog::GetUserExperiencePlanData() { return data_; }

void UserExperiencePlanDialog::SetController(QSharedPointer<Controller> controller) {
  controller_ = std::move(controller);
}

void UserExperiencePlanDialog::SetRequestContext(std::shared_ptr<request::RequestContext> context) {
  if (context) request_context_ = std::move(context);
}
