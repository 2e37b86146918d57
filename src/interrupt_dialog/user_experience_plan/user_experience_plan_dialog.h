// Asks for consent to the user agreement and privacy policy. Consent starts
// analytics; refusing, or closing without ever having consented, ends the
// program. Consent lives in the settings only and is read there at each
// decision.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "interrupt_dialog/interrupt_widget_dialog.h"

class Controller;
class QLabel;
class UserExperiencePlanData;
namespace request {
class RequestContext;
}

class UserExperiencePlanDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  explicit UserExperiencePlanDialog(QWidget* parent = nullptr);
  ~UserExperiencePlanDialog() override;

  // The data and the controller must be set before the dialog is shown.
  void SetData(QSharedPointer<UserExperiencePlanData> data);
  QSharedPointer<UserExperiencePlanData> GetUserExperiencePlanData();
  void SetController(QSharedPointer<Controller> controller);
  // A null context keeps the stored one.
  void SetRequestContext(std::shared_ptr<request::RequestContext> context);

  void OnMinorBtnClicked();

 signals:
  void hideDialog();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void InitUI();
  void InitConnection();
  // Cancels a running connect attempt and ends the event loop with 0 when
  // no consent is stored.
  void ExitUnlessAgreed();
  QString PlanVersion();

  QLabel* user_agreement_ = nullptr;
  QLabel* privacy_policy_ = nullptr;
  QSharedPointer<UserExperiencePlanData> data_;
  QSharedPointer<Controller> controller_;
  std::shared_ptr<request::RequestContext> request_context_;
};
