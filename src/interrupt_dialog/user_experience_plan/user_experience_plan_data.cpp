#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"

#include <QDesktopServices>
#include <QUrl>

#include "event_tracking/privacy_security.h"
#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace {

using utils::kLogTag;

const QString kUserExpPlanVersion = QStringLiteral("v1.1.0");
const QString kAgreementPage = QStringLiteral("https://account.corvane.example/agreement?appCode=") +
                               QString::fromLatin1(tracking::kStrategyAppCode);
const QString kUserExpPlanUrlOversea = kAgreementPage + QStringLiteral("&type=1&index=2");
const QString kPrivacyProtocolUrlOversea = kAgreementPage + QStringLiteral("&type=0&index=1");

}  // namespace

UserExperiencePlanData::UserExperiencePlanData() : QObject(nullptr) {}

QString UserExperiencePlanData::GetUserExpPlanVersion() { return kUserExpPlanVersion; }

QString UserExperiencePlanData::GetUserExpPlanUrl() { return kUserExpPlanUrlOversea; }

QString UserExperiencePlanData::GetPrivacyProtocolUrl() { return kPrivacyProtocolUrlOversea; }

void UserExperiencePlanData::OpenUserAgreement() {
  static QString url;
  if (url.isEmpty()) url = kUserExpPlanUrlOversea;
  // The opener's answer is not looked at: the line is written either way.
  QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
  KVLOGI(kLogTag, "open user agreement url: {}", url.toUtf8().toStdString());
}

void UserExperiencePlanData::OpenPrivacyPolicy() {
  static QString url;
  if (url.isEmpty()) url = kPrivacyProtocolUrlOversea;
  QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
  KVLOGI(kLogTag, "open privacy url: {}", url.toUtf8().toStdString());
}
