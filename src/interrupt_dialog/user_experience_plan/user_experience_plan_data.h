// The user experience plan: its current version and the addresses of the
// user-agreement and privacy-policy pages, which it opens in the browser.
#pragma once

#include <QObject>
#include <QString>

class UserExperiencePlanData : public QObject {
  Q_OBJECT

 public:
  UserExperiencePlanData();

  QString GetUserExpPlanVersion();
  QString GetUserExpPlanUrl();
  QString GetPrivacyProtocolUrl();
  void OpenUserAgreement();
  void OpenPrivacyPolicy();

 signals:
  void UserAgreementUrlChanged(const QString& url);
  void PrivacyPolicyUrlChanged(const QString& url);
};
